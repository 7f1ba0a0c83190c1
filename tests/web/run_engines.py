"""Runs the page's browser tests in Chromium, WebKit and Firefox side by side.

Every engine runs the whole suite, split into shards that run at once, each
shard a process with its own browser and its own loopback port; the number of
shards follows the machine's cores (TESSELOR_WEB_SHARDS sets it). Prints one
line per engine, and the whole log of an engine whose tests failed; exits 1 if
any failed. Engines can be named to run only them: run_engines.py firefox.
"""
import os
import re
import subprocess
import sys
import time
import unittest

from browsers import ENGINES

HERE = os.path.dirname(os.path.abspath(__file__))
LOG_DIR = os.environ.get("TESSELOR_WEB_LOGS",
                         os.path.normpath(os.path.join(HERE, "..", "..", "build", "web-tests")))


def test_ids():
    suite = unittest.defaultTestLoader.discover(HERE, top_level_dir=HERE)
    ids = []

    def walk(tests):
        for test in tests:
            if isinstance(test, unittest.TestSuite):
                walk(test)
            elif not test.id().startswith("unittest.loader"):
                ids.append(test.id())
            else:
                raise SystemExit("a test module does not load: %s" % test.id())
    walk(suite)
    return ids


def shard_count(engines):
    if os.environ.get("TESSELOR_WEB_SHARDS"):
        return int(os.environ["TESSELOR_WEB_SHARDS"])
    # About one browser for every one and a half cores (a browser waits on the
    # page's pauses most of the time), at least one an engine.
    return max(1, min(4, (os.cpu_count() or 1) * 2 // (3 * len(engines))))


def start(engine, shard, ids):
    name = "%s-%d" % (engine, shard)
    log = open(os.path.join(LOG_DIR, name + ".log"), "w")
    environment = dict(os.environ, TESSELOR_BROWSER=engine, PYTHONWARNINGS="ignore",
                       TESSELOR_BROWSER_LOG=os.path.join(LOG_DIR, name + "-browser.log"))
    process = subprocess.Popen([sys.executable, "-m", "unittest"] + ids,
                               stdout=log, stderr=subprocess.STDOUT, env=environment, cwd=HERE)
    return process, log


def summary(text):
    """(tests run, tests skipped) from unittest's closing lines."""
    ran = re.search(r"^Ran (\d+) tests? in", text, re.M)
    skipped = re.search(r"skipped=(\d+)", text)
    return int(ran.group(1)) if ran else 0, int(skipped.group(1)) if skipped else 0


def main(engines):
    os.makedirs(LOG_DIR, exist_ok=True)
    ids = test_ids()
    shards = max(1, min(shard_count(engines), len(ids)))
    began = time.monotonic()
    runs = {engine: [start(engine, k, ids[k::shards]) for k in range(shards)] for engine in engines}
    failed, passed, skipped = [], 0, 0
    for engine, processes in runs.items():
        statuses, texts = [], []
        for process, log in processes:
            statuses.append(process.wait())
            log.close()
            with open(log.name) as f:
                texts.append(f.read())
        ran, skips = [sum(n) for n in zip(*map(summary, texts))]
        if any(statuses):
            failed.append(engine)
            print("== web tests in %s failed; its logs:" % engine)
            for (_, log), text in zip(processes, texts):
                print("-- %s\n%s" % (log.name, text.rstrip()))
        else:
            passed += ran - skips
        skipped += skips
        print("%-8s %2d tests, %d skipped: %s" % (engine, ran, skips,
                                                  "FAILED" if any(statuses) else "ok"))
    print("web tests: %d passed, %d skipped in %d engines (%d shards each), %.0f s%s" % (
        passed, skipped, len(engines), shards, time.monotonic() - began,
        "; failed in " + ", ".join(failed) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    chosen = sys.argv[1:] or list(ENGINES)
    unknown = [e for e in chosen if e not in ENGINES]
    if unknown:
        sys.exit("unknown engine %s; the engines are %s" % (", ".join(unknown), ", ".join(ENGINES)))
    sys.exit(main(chosen))

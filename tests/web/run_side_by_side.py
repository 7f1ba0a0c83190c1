"""Runs the browser tests with several browsers side by side: each test class in
a process of its own, TESSELOR_WEB_JOBS (6 unless told) at a time, the classes
with the most browser time first. Prints each class's result as it ends; exits 1
when any failed. `python3 -m unittest discover -s tests/web -t tests/web` runs
the same tests one after another."""
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
JOBS = int(os.environ.get("TESSELOR_WEB_JOBS", "6"))
# Classes that keep a browser (or several) busy longest start first.
FIRST = ["test_web_saves.ReloadTest", "test_web_game.PlayTest"]


def test_classes():
    counts = {}

    def walk(suite):
        for item in suite:
            if isinstance(item, unittest.TestSuite):
                walk(item)
            else:
                name = type(item).__module__ + "." + type(item).__name__
                counts[name] = counts.get(name, 0) + 1

    walk(unittest.TestLoader().discover(HERE, top_level_dir=HERE))
    return sorted(counts, key=lambda n: (n not in FIRST, FIRST.index(n) if n in FIRST else 0,
                                         -counts[n], n))


def main():
    sys.path.insert(0, HERE)
    waiting = test_classes()
    running = {}
    failed = []
    start = time.monotonic()
    while waiting or running:
        while waiting and len(running) < JOBS:
            name = waiting.pop(0)
            running[name] = subprocess.Popen([sys.executable, "-m", "unittest", name], cwd=HERE,
                                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                             text=True)
        for name, process in list(running.items()):
            if process.poll() is None:
                continue
            output = process.stdout.read()
            del running[name]
            verdict = "ok" if process.returncode == 0 else "FAILED"
            print("%-50s %s (%.0f s)" % (name, verdict, time.monotonic() - start), flush=True)
            if process.returncode != 0:
                failed.append(name)
                print(output, flush=True)
        time.sleep(0.1)
    print("%d classes, %d failed, %.0f s" % (len(test_classes()), len(failed),
                                              time.monotonic() - start))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

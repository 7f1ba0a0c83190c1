"""Runs the page's browser tests in Chromium, WebKit and Firefox side by side.

Every engine runs the whole suite on workers that run at once, each worker a
process with its own browser, which it keeps from one test to the next. A
worker takes the next test from its engine's queue as soon as it is free; the
queue holds the longest tests first, by their times in the last run
(durations.json beside the logs), so that no long test starts last. A test
whose class starts a browser of its own goes with its class, so that the class
starts that browser once. The number of workers follows the machine's cores,
shared by the engines by their tests' times (TESSELOR_WEB_WORKERS sets it for
each). Prints one line per engine, and the whole log of an engine whose tests
failed; exits 1 if any failed. Engines can be named to run only them:
run_engines.py firefox.
"""
import json
import os
import selectors
import subprocess
import sys
import time
import unittest

from browsers import ENGINES

HERE = os.path.dirname(os.path.abspath(__file__))
LOG_DIR = os.environ.get("TESSELOR_WEB_LOGS",
                         os.path.normpath(os.path.join(HERE, "..", "..", "build", "web-tests")))
DURATIONS = os.path.join(LOG_DIR, "durations.json")


def loaded_tests():
    suite = unittest.defaultTestLoader.discover(HERE, top_level_dir=HERE)
    tests = []

    def walk(suite):
        for test in suite:
            if isinstance(test, unittest.TestSuite):
                walk(test)
            elif not test.id().startswith("unittest.loader"):
                tests.append(test)
            else:
                raise SystemExit("a test module does not load: %s" % test.id())
    walk(suite)
    return tests


def test_units(tests):
    """The tests a worker takes at once: one test, or a whole class where the
    class starts a browser of its own (browser_options set)."""
    units, by_class = [], {}
    for test in tests:
        kind = type(test)
        if getattr(kind, "browser_options", None) is None:
            units.append([test.id()])
            continue
        name = "%s.%s" % (kind.__module__, kind.__qualname__)
        if name not in by_class:
            by_class[name] = []
            units.append(by_class[name])
        by_class[name].append(test.id())
    return units


def worker_counts(engines, durations):
    """Workers for each engine: about two for every three cores in all (a browser
    waits on the page's pauses most of the time), shared by the engines in the
    measure of their tests' times in the last run, so that they end together;
    one an engine at least. TESSELOR_WEB_WORKERS sets the number for each."""
    if os.environ.get("TESSELOR_WEB_WORKERS"):
        return {engine: int(os.environ["TESSELOR_WEB_WORKERS"]) for engine in engines}
    total = max(len(engines), (os.cpu_count() or 1) * 2 // 3)
    times = {engine: sum(durations.get(engine, {}).values()) for engine in engines}
    if not all(times.values()):
        times = dict.fromkeys(engines, 1.0)
    shares = {engine: total * times[engine] / sum(times.values()) for engine in engines}
    counts = {engine: max(1, int(share)) for engine, share in shares.items()}
    for engine in sorted(engines, key=lambda e: shares[e] - int(shares[e]), reverse=True):
        if sum(counts.values()) < total:
            counts[engine] += 1
    return counts


def read_durations():
    try:
        with open(DURATIONS) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def longest_first(units, engine, durations):
    """Units by their time in the last run, longest first; one never timed
    comes before all, as it may be long."""
    known = durations.get(engine, {})

    def seconds(unit):
        times = [known.get(test) for test in unit]
        return float("inf") if None in times else sum(times)
    return sorted(units, key=seconds, reverse=True)


class Worker:
    """A process of one engine that runs the units it is given, one at a time."""

    def __init__(self, engine, number):
        self.engine = engine
        self.log_name = os.path.join(LOG_DIR, "%s-%d.log" % (engine, number))
        self.log = open(self.log_name, "w")
        environment = dict(os.environ, TESSELOR_BROWSER=engine, PYTHONWARNINGS="ignore",
                           TESSELOR_BROWSER_LOG=os.path.join(LOG_DIR, "%s-%d-browser.log" %
                                                             (engine, number)))
        self.process = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), "--worker"], stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=self.log, env=environment, cwd=HERE, text=True,
            bufsize=1)

    def give(self, unit):
        self.process.stdin.write(" ".join(unit) + "\n")

    def finish(self):
        if not self.process.stdin.closed:
            self.process.stdin.close()
        status = self.process.wait()
        self.log.close()
        with open(self.log_name) as f:
            return status, f.read()


def run_worker():
    """The worker's side: for each line of test ids, runs them, writes unittest's
    report to stderr (the worker's log) and a line of results to stdout."""
    for line in sys.stdin:
        ids = line.split()
        suite = unittest.defaultTestLoader.loadTestsFromNames(ids)
        result = TimedResult(unittest.runner._WritelnDecorator(sys.stderr), True, 2)
        began = time.monotonic()
        suite.run(result)
        result.printErrors()
        sys.stderr.write("-- %d run, %.1f s\n" % (result.testsRun, time.monotonic() - began))
        sys.stderr.flush()
        print(json.dumps({"run": result.testsRun, "skipped": len(result.skipped),
                          "failed": len(result.failures) + len(result.errors)
                          + len(result.unexpectedSuccesses),
                          "seconds": result.seconds}), flush=True)


class TimedResult(unittest.TextTestResult):
    def __init__(self, *args):
        super().__init__(*args)
        self.seconds = {}

    def startTest(self, test):
        self.started = time.monotonic()
        super().startTest(test)

    def stopTest(self, test):
        self.seconds[test.id()] = round(time.monotonic() - self.started, 2)
        self.stream.write("   (%.1f s)\n" % self.seconds[test.id()])
        super().stopTest(test)


def main(engines):
    os.makedirs(LOG_DIR, exist_ok=True)
    units = test_units(loaded_tests())
    durations = read_durations()
    counts = {engine: max(1, min(n, len(units)))
              for engine, n in worker_counts(engines, durations).items()}
    began = time.monotonic()
    queues = {engine: longest_first(units, engine, durations) for engine in engines}
    results = {engine: {"run": 0, "skipped": 0, "failed": 0} for engine in engines}
    workers = {engine: [Worker(engine, k) for k in range(counts[engine])] for engine in engines}
    selector = selectors.DefaultSelector()
    busy = 0
    for engine in engines:
        for worker in workers[engine]:
            if queues[engine]:
                selector.register(worker.process.stdout, selectors.EVENT_READ, worker)
                worker.give(queues[engine].pop(0))
                busy += 1
            else:
                worker.process.stdin.close()
    while busy:
        for key, _ in selector.select():
            worker = key.data
            line = worker.process.stdout.readline()
            if not line:  # the worker died: what it was given counts as failed
                selector.unregister(key.fileobj)
                results[worker.engine]["failed"] += 1
                busy -= 1
                continue
            done = json.loads(line)
            busy -= 1
            for name in ("run", "skipped", "failed"):
                results[worker.engine][name] += done[name]
            durations.setdefault(worker.engine, {}).update(done["seconds"])
            if queues[worker.engine]:
                worker.give(queues[worker.engine].pop(0))
                busy += 1
            else:  # it ends, and its browser with it
                selector.unregister(key.fileobj)
                worker.process.stdin.close()
    failed, passed, skipped = [], 0, 0
    for engine in engines:
        finished = [worker.finish() for worker in workers[engine]]
        tally = results[engine]
        bad = tally["failed"] or any(status for status, _ in finished)
        if bad:
            failed.append(engine)
            print("== web tests in %s failed; its logs:" % engine)
            for worker, (_, text) in zip(workers[engine], finished):
                print("-- %s\n%s" % (worker.log_name, text.rstrip()))
        else:
            passed += tally["run"] - tally["skipped"]
        skipped += tally["skipped"]
        print("%-8s %2d tests, %d skipped: %s" % (engine, tally["run"], tally["skipped"],
                                                  "FAILED" if bad else "ok"))
    with open(DURATIONS, "w") as f:
        json.dump(durations, f, indent=1, sort_keys=True)
    print("web tests: %d passed, %d skipped in %d engines (%s workers), %.0f s%s" % (
        passed, skipped, len(engines), "+".join(str(counts[e]) for e in engines),
        time.monotonic() - began,
        "; failed in " + ", ".join(failed) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--worker"]:
        sys.exit(run_worker())
    chosen = sys.argv[1:] or list(ENGINES)
    unknown = [e for e in chosen if e not in ENGINES]
    if unknown:
        sys.exit("unknown engine %s; the engines are %s" % (", ".join(unknown), ", ".join(ENGINES)))
    sys.exit(main(chosen))

"""Benchmarks of the web page (build/web/) in headless Chromium on a loopback server,
side by side with a minimal page (bench/web_minimal/: one frame, then a wait)
built with the same emcc and the game's link flags.

Prints each figure beside its goal; exits 1 when one is missed. The idle cost
is the whole browser's: every process Chromium runs (its renderer, its GPU and
audio services, each with all its threads), read from /proc, beside a minimal
page measured the same way, in turns, each in a browser of its own.
"""
import gzip
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
os.environ["TESSELOR_BROWSER"] = "chromium"
from web_page import WEB_DIR, HttpServer, Page, start_browser  # noqa: E402

MINIMAL_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web_minimal")
# The game's link flags (hosts/web/CMakeLists.txt), for the minimal page.
MINIMAL_FLAGS = ["-Oz", "-fexceptions", "--no-entry", "-sASYNCIFY",
                 "-sASYNCIFY_IMPORTS=[minimal_wait]", "-sEXPORTED_FUNCTIONS=[_minimal_run]",
                 "-sEXPORTED_RUNTIME_METHODS=[ccall]", "-sINITIAL_MEMORY=4194304",
                 "-sALLOW_MEMORY_GROWTH", "-sTOTAL_STACK=262144", "-sASYNCIFY_STACK_SIZE=65536",
                 "-sENVIRONMENT=web", "-sFILESYSTEM=0"]
# The quilt studio's files, fetched only when the player opens it.
STUDIO_FILES = ["studio.css", "studio.js", "studio.wasm", "studio_grid.js", "studio_files.js",
                "studio_picture.js", "studio_view.js"]
LOADS = 7
IDLE_SECONDS = 10
IDLE_ROUNDS = 3
MIB = 1024 * 1024
TICKS = os.sysconf("SC_CLK_TCK")

# A page that draws one canvas and then does nothing: the floor of the idle figure.
MINIMAL_PAGE = b"""<!doctype html><title>minimal</title><canvas width=640 height=400></canvas>
<script>document.querySelector("canvas").getContext("2d").fillRect(0, 0, 640, 400);</script>"""


def kept_files():
    """Every file the page's service worker keeps, and the worker itself."""
    with open(os.path.join(WEB_DIR, "sw.js")) as f:
        kept = re.search(r"kDigests\s*=\s*\{([^}]*)\}", f.read()).group(1)
    return re.findall(r'"([^"]+)":\s*"[0-9a-f]{64}"', kept) + ["sw.js"]


def gzip_sizes(folder, names):
    sizes = {}
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            sizes[name] = len(gzip.compress(f.read(), 9))
    return sizes


def transfer_size(folder, names):
    return sum(gzip_sizes(folder, names).values())


def transfer_text(sizes):
    """The transfer by kind of file, largest first."""
    kinds = {}
    for name, size in sizes.items():
        kind = ("program" if name == "tesselor.wasm" else "glue" if name == "tesselor.js"
                else "scripts" if name.endswith(".js") else name)
        kinds[kind] = kinds.get(kind, 0) + size
    return ", ".join("%s %.1f" % item for item in
                     sorted(((k, v / 1024) for k, v in kinds.items()), key=lambda kv: -kv[1]))


def build_minimal(folder):
    environment = dict(os.environ, NODE_PATH="/usr/share/nodejs:/usr/lib/nodejs")
    subprocess.run(["em++", os.path.join(MINIMAL_DIR, "minimal.cpp"), "--js-library",
                    os.path.join(MINIMAL_DIR, "library_minimal.js"), *MINIMAL_FLAGS,
                    "-o", os.path.join(folder, "minimal.js")],
                   check=True, env=environment, capture_output=True)
    shutil.copy(os.path.join(MINIMAL_DIR, "index.html"), folder)
    return ["index.html", "minimal.js", "minimal.wasm"]


# Run before each page's own scripts: when the program's compiling starts and ends.
TIMING_JS = """(() => {
  const marks = (window.wasmTimes_ = {});
  for (const name of ["compile", "compileStreaming", "instantiate", "instantiateStreaming"]) {
    const real = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      if (!marks.start) marks.start = performance.now();
      return real.apply(this, args).then((result) => {
        marks.end = performance.now();
        return result;
      });
    };
  }
})();"""
# Where the time to the first frame goes: the page's steps, each from the navigation's start.
STEPS_JS = """const at = (e) => (e ? e.responseEnd : NaN);
  const files = performance.getEntriesByType("resource");
  const scripts = files.filter((e) => e.initiatorType === "script").map(at);
  const wasm = files.find((e) => /[.]wasm$/.test(e.name));
  return [at(performance.getEntriesByType("navigation")[0]), Math.max(...scripts), at(wasm),
          window.wasmTimes_.start, window.wasmTimes_.end, arguments[0]];"""
STEP_NAMES = ["page", "scripts", "wasm fetched", "compile from", "to", "frame"]


def first_frame_ms(page, minimal_server):
    """Navigation to the first frame, the game's and the minimal page's, in turns,
    with the median of each step on the way. Both are opened alike: from a blank
    page, with their origin's storage and service worker cleared (the browser's
    HTTP cache, which that leaves, serves both pages' files after the first turn)."""
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TIMING_JS})
    game, minimal = [], []
    for _ in range(LOADS):
        page.forget_storage()
        page.open()
        frame = page.wait_until(lambda: page.script("return TesselorPage.screen.firstFrameAt"))
        game.append(page.script(STEPS_JS, frame))
        page.forget_storage()
        page.driver.clear_site_data(minimal_server.origin)
        page.driver.get(minimal_server.url)
        frame = page.wait_until(lambda: page.script("return window.firstFrameAt"))
        minimal.append(page.script(STEPS_JS, frame))
    return [[statistics.median(s[i] for s in runs) for i in range(len(STEP_NAMES))]
            for runs in (game, minimal)]


def steps_text(steps):
    return ", ".join("%s %.0f" % (name, ms) for name, ms in zip(STEP_NAMES, steps))


def studio_files_fetched(page):
    """What of the studio the game alone fetches: its files among the page's resources."""
    page.forget_storage()
    page.open()
    page.wait_idle()
    fetched = page.script("return performance.getEntriesByType('resource').map(e => e.name)")
    return [name for name in fetched if name.rsplit("/", 1)[-1] in STUDIO_FILES]


def metrics(driver):
    values = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return {m["name"]: m["value"] for m in values}


def descendants(root):
    """root and every process under it, from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def browser_cpu_seconds(driver):
    """CPU time so far of every process of the browser (all their threads)."""
    total = 0
    for pid in descendants(driver.service.process.pid):
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass  # ended meanwhile
    return total / TICKS


def whole_browser_idle(driver):
    time.sleep(1)  # the last tone ends, the audio context goes to sleep
    before = browser_cpu_seconds(driver)
    time.sleep(IDLE_SECONDS)
    return (browser_cpu_seconds(driver) - before) / IDLE_SECONDS


def idle_cpu_and_memory(page):
    page.forget_storage()
    page.open()
    page.wait_idle()
    page.press("x")
    page.wait_for_text(1, "QUILT #")
    page.wait_idle()
    time.sleep(1)
    page.driver.execute_cdp_cmd("Performance.enable", {"timeDomain": "threadTicks"})
    before = metrics(page.driver)
    time.sleep(IDLE_SECONDS)
    after = metrics(page.driver)
    renderer = (after["TaskDuration"] - before["TaskDuration"]) / IDLE_SECONDS
    wasm = page.script("return Module.HEAPU8.length")
    return renderer, whole_browser_idle(page.driver), after["JSHeapUsedSize"], wasm


def minimal_page_idle(server):
    """The minimal page in a browser of its own, started as the game's is."""
    driver = start_browser()
    try:
        driver.get(server.url + "_/minimal")
        time.sleep(3)  # a browser just started settles first
        return whole_browser_idle(driver)
    finally:
        driver.quit()


def game_idle(server):
    """The game at its play screen in a browser of its own, started as the
    minimal page's is: a browser that has loaded many pages keeps working on
    them for a while, which is no cost of the page it shows now."""
    driver = start_browser()
    try:
        return idle_cpu_and_memory(Page(driver, server))
    finally:
        driver.quit()


def idle_in_turns(server):
    """The minimal page's and the game's idle costs, measured in turns, each
    in a fresh browser: (medians, spreads) of the minimal page's whole browser
    and the game's renderer and whole browser, with the game's memory."""
    floors, games = [], []
    for _ in range(IDLE_ROUNDS):
        floors.append(minimal_page_idle(server))
        games.append(game_idle(server))
    renderers = [game[0] for game in games]
    browsers = [game[1] for game in games]
    medians = statistics.median(floors), statistics.median(renderers), statistics.median(browsers)
    spreads = [(min(v), max(v)) for v in (floors, renderers, browsers)]
    return medians, spreads, games[-1][2], games[-1][3]


def spread_text(name, spread):
    return "%s %.2f to %.2f %%" % (name, spread[0] * 100, spread[1] * 100)


def main():
    minimal_dir = tempfile.mkdtemp()
    server = HttpServer()
    server.extra_pages = {"/_/minimal": MINIMAL_PAGE}
    (floor, cpu, browser), spreads, heap, wasm = idle_in_turns(server)
    minimal_server = HttpServer(minimal_dir)
    driver = start_browser()
    page = Page(driver, server)
    try:
        sizes = gzip_sizes(WEB_DIR, kept_files())
        size = sum(sizes.values())
        minimal_size = transfer_size(minimal_dir, build_minimal(minimal_dir))
        steps, minimal_steps = first_frame_ms(page, minimal_server)
        first, minimal_first = steps[-1], minimal_steps[-1]
        studio_fetched = studio_files_fetched(page)
        # A page built before the studio (to compare with) has none of its files.
        studio_built = os.path.exists(os.path.join(WEB_DIR, "studio.wasm"))
        studio_size = transfer_size(WEB_DIR, STUDIO_FILES) if studio_built else 0
    finally:
        driver.quit()
        server.close()
        minimal_server.close()
        shutil.rmtree(minimal_dir)
    rows = [
        ("Web: transfer, gzip of every kept file (minimal page %.1f KB)" % (minimal_size / 1024),
         "%.1f KB" % (size / 1024), "<= 60 KB", size <= 60 * 1024),
        ("Web: navigation to the first frame (minimal page %.0f ms)" % minimal_first,
         "%.0f ms" % first, "<= 1.5 x", first <= 1.5 * minimal_first),
        ("Web: renderer CPU waiting at the play screen (%d s)" % IDLE_SECONDS,
         "%.3f %% of a core" % (cpu * 100), "< 0.5 %", cpu < 0.005),
        ("Web: whole browser waiting at the play screen (%d s)" % IDLE_SECONDS,
         "%.2f %% of a core" % (browser * 100), "<= 1 %", browser <= 0.01),
        ("Web: the same beside a minimal page (%.2f %%)" % (floor * 100),
         "%+.2f points" % ((browser - floor) * 100), "<= +0.5", browser - floor <= 0.005),
        ("Web: memory (JS heap %.1f MiB + WASM %.1f MiB)" % (heap / MIB, wasm / MIB),
         "%.1f MiB" % ((heap + wasm) / MIB), "< 32 MiB", heap + wasm < 32 * MIB),
        ("Web: studio files the game alone fetches", "%d" % len(studio_fetched), "0",
         not studio_fetched),
    ]
    if studio_built:
        rows.append(("Web: the studio when opened (gzip: CSS, JS, WASM)",
                     "%.1f KB" % (studio_size / 1024), "< 150 KB", studio_size < 150 * 1024))
    missed = 0
    for name, value, goal, met in rows:
        print("%-64s %18s   goal %-9s %s" % (name, value, goal, "met" if met else "MISSED"))
        missed += not met
    print("  the idle figures are medians of %d turns; their spreads: %s" % (IDLE_ROUNDS, ", ".join(
        spread_text(name, spread) for name, spread in zip(("minimal page", "renderer", "whole browser"),
                                                          spreads))))
    print("  the transfer (KB): %s" % transfer_text(sizes))
    print("  the first frame's steps (ms, medians): game: %s;" % steps_text(steps))
    print("  minimal page: %s" % steps_text(minimal_steps))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())

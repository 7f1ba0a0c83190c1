"""Benchmarks of the web page (build/web/) in headless Chromium on a loopback server.

Prints each figure beside its goal; exits 1 when one is missed.
"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
from browsers import start_browser  # noqa: E402
from web_page import WEB_DIR, HttpServer, Page  # noqa: E402

PAGE_FILES = ["index.html", "screen_canvas.js", "page_keys.js", "page_audio.js", "page_aids.js",
              "page.js", "tesselor.js", "tesselor.wasm", "TESLR.DAT"]
# The quilt studio's files, fetched only when the player opens it.
STUDIO_FILES = ["studio.css", "studio.js", "studio.wasm", "studio_grid.js", "studio_files.js",
                "studio_picture.js", "studio_view.js"]
LOADS = 5
IDLE_SECONDS = 10
MIB = 1024 * 1024


def transfer_size(names=PAGE_FILES):
    total = 0
    for name in names:
        with open(os.path.join(WEB_DIR, name), "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def first_frame_ms(page):
    times = []
    for _ in range(LOADS):
        page.forget_storage()
        page.open()
        times.append(page.wait_until(lambda: page.script("return TesselorPage.screen.firstFrameAt")))
    return statistics.median(times)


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
    cpu = (after["TaskDuration"] - before["TaskDuration"]) / IDLE_SECONDS
    wasm = page.script("return Module.HEAPU8.length")
    return cpu, after["JSHeapUsedSize"], wasm


def main():
    server = HttpServer()
    driver = start_browser()
    page = Page(driver, server)
    try:
        size = transfer_size()
        first = first_frame_ms(page)
        cpu, heap, wasm = idle_cpu_and_memory(page)
        studio_fetched = studio_files_fetched(page)
        # A page built before the studio (to compare with) has none of its files.
        studio_built = os.path.exists(os.path.join(WEB_DIR, "studio.wasm"))
        studio_size = transfer_size(STUDIO_FILES) if studio_built else 0
    finally:
        driver.quit()
        server.close()
    rows = [
        ("Web: transfer size (gzip: HTML, JS, WASM, data)", "%.1f KB" % (size / 1024), "< 300 KB",
         size < 300 * 1024),
        ("Web: navigation to the first title frame (median of %d)" % LOADS, "%.0f ms" % first,
         "< 300 ms", first < 300),
        ("Web: renderer CPU waiting at the play screen (%d s)" % IDLE_SECONDS,
         "%.3f %% of a core" % (cpu * 100), "< 0.5 %", cpu < 0.005),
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
        print("%-62s %18s   goal %-9s %s" % (name, value, goal, "met" if met else "MISSED"))
        missed += not met
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())

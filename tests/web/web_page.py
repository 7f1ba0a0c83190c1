"""The web page in headless Chromium, read the way a player sees it.

A loopback server serves build/web/; Chromium (Debian's, through its own
chromedriver) loads it. The screen is read from the canvas pixels at each
cell's centre and corner, mapped to the 16 PC colours; the page's text comes
from the cells the canvas shows. Scripts a test needs before the page's own
(a fixed clock, a recording audio context, failing storage) are injected
through the DevTools protocol, so the page itself has no test switch.
"""
import functools
import http.server
import os
import socketserver
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WEB_DIR = os.environ.get("TESSELOR_WEB_DIR", os.path.join(ROOT, "build", "web"))
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

PC_COLOURS = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]

ARROWS = {"U": "\ue013", "D": "\ue015", "L": "\ue012", "R": "\ue014"}


def nearest_colour(rgb):
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(rgb, PC_COLOURS[i])))


def exact_colour(rgb):
    """The PC colour with exactly these values, or None."""
    return PC_COLOURS.index(tuple(rgb)) if tuple(rgb) in PC_COLOURS else None


def fixed_clock_script(hours, minutes, seconds, milliseconds):
    """Replaces Date so that the page's time of day stands still at the time given."""
    return """(() => {
  const RealDate = Date;
  const fixed = new RealDate(2026, 0, 1, %d, %d, %d, %d).getTime();
  function FixedDate(...args) {
    if (!new.target) return new RealDate(fixed).toString();
    return args.length ? new RealDate(...args) : new RealDate(fixed);
  }
  FixedDate.prototype = RealDate.prototype;
  FixedDate.now = () => fixed;
  FixedDate.UTC = RealDate.UTC;
  FixedDate.parse = RealDate.parse;
  window.Date = FixedDate;
})();""" % (hours, minutes, seconds, milliseconds)


# Wraps the audio context so every oscillator's frequency, start and stop are kept.
AUDIO_RECORDER_SCRIPT = """(() => {
  const Real = window.AudioContext || window.webkitAudioContext;
  window.recordedTones = [];
  class RecordingContext extends Real {
    createOscillator() {
      const oscillator = super.createOscillator();
      const tone = { frequency: null, start: null, stop: null, type: null };
      window.recordedTones.push(tone);
      const start = oscillator.start.bind(oscillator);
      const stop = oscillator.stop.bind(oscillator);
      oscillator.start = (t) => { tone.frequency = oscillator.frequency.value;
                                  tone.type = oscillator.type; tone.start = t; start(t); };
      oscillator.stop = (t) => { tone.stop = t === undefined ? this.currentTime : t; stop(t); };
      return oscillator;
    }
  }
  window.AudioContext = RecordingContext;
})();"""

# Storage that reads but refuses every write, as a full or blocked disk would.
FAILING_STORAGE_SCRIPT = """(() => {
  Storage.prototype.setItem = function () {
    throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
  };
})();"""

# Reads every cell's centre and corner pixel, plus the page's own view of the text.
READ_SCREEN_JS = """
const canvas = document.getElementById('screen');
const columns = arguments[0];
const c = canvas.getContext('2d');
const data = c.getImageData(0, 0, canvas.width, canvas.height).data;
const w = canvas.width / columns, h = canvas.height / 25;
const pixel = (x, y) => { const i = (y * canvas.width + x) * 4; return [data[i], data[i+1], data[i+2]]; };
const centres = [], corners = [];
for (let r = 0; r < 25; r++) for (let k = 0; k < columns; k++) {
  centres.push(pixel(Math.floor(k * w + w / 2), Math.floor(r * h + h / 2)));
  corners.push(pixel(Math.floor(k * w) + 1, Math.floor(r * h) + 1));
}
const rows = [];
for (let r = 1; r <= 25; r++) rows.push(TesselorPage.screen.columns === columns ? TesselorPage.screen.rowText(r) : '');
return {width: canvas.width, height: canvas.height, centres, corners, rows};
"""


SHIPPED_FOLDER = "shipped"


def stored_save_numbers(text):
    """The numbers of a stored TESLR.PPT, or None when there is none."""
    if text is None:
        return None
    return [float(n) for n in text.replace(",", " ").split()]


def saved_board(numbers):
    """The board (12 rows of 12 colours) a save's numbers hold."""
    board = [int(n) for n in numbers[147:291]]
    return [board[12 * r:12 * r + 12] for r in range(12)]


class Screen:
    """One reading of the canvas: colours by (row, column), 1-based, and the text."""

    def __init__(self, reading, columns):
        self.columns = columns
        self.width = reading["width"]
        self.height = reading["height"]
        self._centres = reading["centres"]
        self._corners = reading["corners"]
        self.rows = reading["rows"]

    def _at(self, values, row, column):
        return values[(row - 1) * self.columns + (column - 1)]

    def centre_rgb(self, row, column):
        return self._at(self._centres, row, column)

    def colour(self, row, column):
        """The colour of a block cell: its centre pixel, which must be exactly a PC colour."""
        return exact_colour(self.centre_rgb(row, column))

    def background(self, row, column):
        return nearest_colour(self._at(self._corners, row, column))

    def text(self, row):
        return self.rows[row - 1].replace("\xdb", "#")

    def grid(self, top, left, size=12):
        return [[self.colour(top + r, left + c) for c in range(size)] for r in range(size)]


class HttpServer:
    """build/web/ on a loopback port of its own, in a thread."""

    def __init__(self, directory=WEB_DIR):
        handler = functools.partial(QuietHandler, directory=directory)
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


def start_chromium(width=1000, height=700, phone=False):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--mute-audio",
                     "--autoplay-policy=no-user-gesture-required",
                     "--window-size=%d,%d" % (width, height)]:
        options.add_argument(argument)
    if phone:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 3, "touch": True},
            "userAgent": "Mozilla/5.0 (Linux; Android 14) Mobile"})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


class Page:
    """The game's page in one browser, with the scripts a test injects."""

    def __init__(self, driver, url):
        self.driver = driver
        self.url = url
        self.injected = []

    def inject(self, script):
        result = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                             {"source": script})
        self.injected.append(result["identifier"])

    def clear_injections(self):
        for identifier in self.injected:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": identifier})
        self.injected = []

    def forget_storage(self):
        """A first visit: no saved game, no cached page."""
        self.driver.get("about:blank")
        time.sleep(0.3)  # the page left behind saves its quilt as it goes
        self.driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                                    {"origin": self.url.rstrip("/"), "storageTypes": "all"})

    def open(self):
        self.driver.get(self.url)
        self.wait_until(lambda: self.script("return typeof TesselorPage === 'object' && "
                                            "TesselorPage.running"), what="the game to start")

    def script(self, source, *args):
        return self.driver.execute_script(source, *args)

    def wait_until(self, predicate, timeout=20.0, what="the page"):
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = predicate()
            except Exception:  # the page may be between documents
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for " + what)
            time.sleep(0.05)

    def columns(self):
        return self.script("return TesselorPage.screen.columns")

    def stored(self, name="TESLR.PPT", folder=SHIPPED_FOLDER):
        """A file of a game folder as the page's storage holds it (None: no such file)."""
        return self.script("return localStorage.getItem(arguments[0])",
                           "tesselor/%s/%s" % (folder, name))

    def set_hidden(self, hidden):
        """The page hidden or shown, as switching tabs or apps does."""
        self.script("""Object.defineProperty(document, 'visibilityState',
                         {value: arguments[0] ? 'hidden' : 'visible', configurable: true});
                       Object.defineProperty(document, 'hidden', {value: arguments[0], configurable: true});
                       document.dispatchEvent(new Event('visibilitychange'));""", hidden)

    def read(self, columns=40):
        return Screen(self.script(READ_SCREEN_JS, columns), columns)

    def wait_for_text(self, row, text, columns=40, timeout=20.0):
        return self.wait_until(lambda: text in self.read(columns).text(row) and self.read(columns),
                               timeout, what="%r on row %d" % (text, row))

    def idle(self):
        """True while the program waits for a key with nothing queued."""
        return self.script("return TesselorPage.keys.waiter !== null && "
                           "TesselorPage.keys.queue.length === 0")

    def wait_idle(self, timeout=20.0):
        self.wait_until(self.idle, timeout, what="the game to wait for a key")

    def press(self, *keys, wait=True):
        """Keys as a player types them (a keydown each). Chromium hands each to the
        page before it returns, and the program runs on to its next wait at once,
        so once the page is idle again every key has been handled."""
        chain = ActionChains(self.driver)
        for key in keys:
            chain.send_keys(key)
        chain.perform()
        if wait:
            self.wait_idle()

    def move(self, letters):
        """Arrow keys by letter: U, D, L, R."""
        self.press(*[ARROWS[letter] for letter in letters])

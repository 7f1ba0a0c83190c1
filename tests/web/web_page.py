"""The web page in a real browser, read the way a player sees it.

A loopback server serves build/web/; a browser of the run's engine
(browsers.py: Chromium, WebKit or Firefox) loads it. The screen is read from the
canvas pixels at each cell's centre and corner, mapped to the 16 PC colours; the
page's text comes from the cells the canvas shows. Scripts a test needs before
the page's own (a fixed clock, a recording audio context, failing storage) are
put into the page's HTML by the test server, under a path of their own, so the
page itself has no test switch and every engine runs them the same way.
"""
import contextlib
import functools
import hashlib
import http.server
import os
import socketserver
import sys
import threading
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains

from browsers import (ENGINE, only_in, release, shared_browser, start_browser,  # noqa: F401
                      without_browser)

# The name tests written for Chromium alone use: a browser of the run's engine.
start_chromium = start_browser

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WEB_DIR = os.environ.get("TESSELOR_WEB_DIR", os.path.join(ROOT, "build", "web"))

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

# An audio context whose start the test holds back (as Firefox's takes most of a
# second) until it calls window.releaseAudio_(); window.resumeCalls_ counts the
# page's resume() calls. Put in after AUDIO_RECORDER_SCRIPT when both are used.
HELD_AUDIO_START_SCRIPT = """(() => {
  const Real = window.AudioContext || window.webkitAudioContext;
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  window.resumeCalls_ = 0;
  window.releaseAudio_ = () => release();
  class HeldContext extends Real {
    get state() { return this.started_ ? super.state : "suspended"; }
    resume() {
      window.resumeCalls_++;
      return released.then(() => super.resume()).then(() => {
        this.started_ = true;
        this.dispatchEvent(new Event("statechange"));
      });
    }
  }
  window.AudioContext = HeldContext;
})();"""

# An audio context the browser will not start (no sound device): resume() fails.
REFUSED_AUDIO_SCRIPT = """(() => {
  const Real = window.AudioContext || window.webkitAudioContext;
  window.resumeCalls_ = 0;
  class RefusedContext extends Real {
    get state() { return "suspended"; }
    resume() {
      window.resumeCalls_++;
      return Promise.reject(new DOMException("No audio device.", "InvalidStateError"));
    }
  }
  window.AudioContext = RefusedContext;
})();"""

# Keeps what the page reports as going wrong: errors, rejections nobody
# handled, console errors and warnings (Page.problems()).
CONSOLE_WATCH_SCRIPT = """(() => {
  const problems = window.pageProblems_ = [];
  addEventListener("error", (e) => problems.push("error: " + e.message));
  addEventListener("unhandledrejection", (e) => problems.push("unhandled rejection: " + e.reason));
  for (const level of ["error", "warn"]) {
    const write = console[level].bind(console);
    console[level] = (...args) => { problems.push(level + ": " + args.join(" ")); write(...args); };
  }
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


class LoopbackServer(socketserver.ThreadingTCPServer):
    """A browser that goes mid-answer (a reload, a closed tab) is no fault of the page's."""

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            return
        super().handle_error(request, client_address)


class HttpServer:
    """build/web/ on a loopback port of its own, in a thread.

    Under /_/<name>/ it serves the same files, with the scripts registered under
    that name put first in the page's HTML (each set of scripts its own path, so
    the service worker keeps each one's page apart); /_/blank is an empty page of
    the origin. While offline is set it answers nothing, as a server gone away."""

    servers = {}

    def __init__(self, directory=WEB_DIR, handler=None):
        self.directory = directory
        self.injections = {}
        self.extra_pages = {}  # path: HTML, pages of the origin beside the game's
        self.offline = False
        handler = functools.partial(handler or PageHandler, directory=directory, site=self)
        self.server = LoopbackServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.origin = self.url.rstrip("/")
        HttpServer.servers[self.url] = self
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url_with(self, scripts):
        """The page's address with these scripts run before its own."""
        if not scripts:
            return self.url
        name = hashlib.sha1("\0".join(scripts).encode()).hexdigest()[:12]
        self.injections[name] = list(scripts)
        return "%s_/%s/" % (self.url, name)

    def close(self):
        HttpServer.servers.pop(self.url, None)
        self.server.shutdown()
        self.server.server_close()


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

    def __init__(self, *args, site, **kwargs):
        self.site = site
        super().__init__(*args, **kwargs)

    def do_GET(self):
        if self.site.offline:
            self.close_connection = True
            return
        path = self.path.split("?")[0]
        if path == "/_/blank":
            return self.send_page(b"<!doctype html><title>blank</title>")
        if path in self.site.extra_pages:
            return self.send_page(self.site.extra_pages[path])
        scripts = []
        if path.startswith("/_/"):
            name, _, rest = path[3:].partition("/")
            scripts = self.site.injections.get(name, [])
            self.path = path = "/" + rest
        if scripts and path in ("/", "/index.html"):
            with open(os.path.join(self.site.directory, "index.html"), "rb") as f:
                html = f.read()
            tags = b"".join(b"<script>" + s.encode() + b"</script>" for s in scripts)
            return self.send_page(html.replace(b"<head>", b"<head>" + tags, 1))
        super().do_GET()

    def send_page(self, body):
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class BrowserTest(unittest.TestCase):
    """A class of browser tests with a loopback server of its own and the shared
    browser, or a browser of its own where browser_options asks for one (a
    phone's, one without a sound device, one whose tabs the tests open and close)."""
    browser_options = None

    @classmethod
    def setUpClass(cls):
        cls.server = HttpServer()
        if cls.browser_options is None:
            cls.driver = shared_browser()
        else:
            cls.driver = start_browser(**cls.browser_options)

    @classmethod
    def tearDownClass(cls):
        release(cls.driver)
        cls.server.close()


# How long a wait may go on before the page counts as stuck. A wait ends as
# soon as what it waits for holds, so this costs a passing test nothing; it is
# long because a loaded machine (two cores in CI, browsers side by side) can be
# slow by many seconds where an idle one takes a moment.
PATIENCE = 120.0


class Page:
    """The game's page in one browser, with the scripts a test injects."""

    def __init__(self, driver, server):
        self.driver = driver
        self.server = HttpServer.servers[server] if isinstance(server, str) else server
        self.url = self.server.url
        self.injected = []

    def inject(self, script):
        """Runs the script before the page's own at every later opening."""
        self.injected.append(script)

    def clear_injections(self):
        self.injected = []

    def address(self):
        return self.server.url_with(list(self.driver.page_scripts) + self.injected)

    def forget_storage(self):
        """A first visit: no saved game, no cached page. A game still running in
        the browser is ended first and its save waited for, so that no save of
        it can land after the storage is cleared."""
        try:
            self.script(END_GAME_JS)
            self.wait_until(lambda: not self.script(END_GAME_JS), what="the game to end")
        except Exception:
            pass  # no game page shown
        self.driver.get("about:blank")
        self.driver.clear_site_data(self.server.origin)

    def open(self):
        self.driver.get(self.address())
        self.wait_for_game()

    def reload(self):
        """The player's reload, waiting for the new page's game to start."""
        self.script("window.tesselorOldPage_ = true")
        self.driver.reload_page()
        self.wait_for_game(new_page=True)

    def wait_for_game(self, new_page=False):
        self.wait_until(lambda: self.script(
            "return typeof TesselorPage === 'object' && TesselorPage.running && "
            "!(arguments[0] && window.tesselorOldPage_)", new_page), what="the game to start")

    @contextlib.contextmanager
    def offline(self):
        """The server gone: only what the browser keeps can be loaded."""
        self.server.offline = True
        try:
            yield
        finally:
            self.server.offline = False

    def script(self, source, *args):
        return self.driver.execute_script(source, *args)

    def wait_until(self, predicate, timeout=PATIENCE, what="the page"):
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

    def problems(self):
        """What CONSOLE_WATCH_SCRIPT has seen go wrong in the page."""
        return self.script("return window.pageProblems_")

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

    def row_text(self, row, columns=40):
        """One row of the page's text, as Screen.text gives it, without reading the pixels."""
        return self.script(ROW_TEXT_JS, row, columns).replace("\xdb", "#")

    def wait_for_text(self, row, text, columns=40, timeout=PATIENCE):
        """The screen, read once the text is on the row. The waiting asks for the
        row's text alone: reading every cell's pixels many times a second would
        keep the browser busy."""
        self.wait_until(lambda: text in self.row_text(row, columns), timeout,
                        what="%r on row %d" % (text, row))
        return self.read(columns)

    def idle(self):
        """True while the program waits for a key with nothing queued."""
        return self.script("return TesselorPage.keys.waiter !== null && "
                           "TesselorPage.keys.queue.length === 0")

    def wait_idle(self, timeout=PATIENCE):
        self.wait_until(self.idle, timeout, what="the game to wait for a key")

    def press(self, *keys, wait=True):
        """Keys as a player types them (a keydown each). Once the page has seen
        every key and waits again with nothing queued, every key has been
        handled: the program runs on to its next wait at once."""
        seen = self.script(KEYS_SEEN_JS)
        chain = ActionChains(self.driver)
        for key in keys:
            chain.send_keys(key)
        chain.perform()
        if wait:
            self.wait_until(lambda: self.script(KEYS_SEEN_JS) >= seen + len(keys),
                            what="the page to see the keys")
            self.wait_idle()

    def move(self, letters):
        """Arrow keys by letter: U, D, L, R."""
        self.press(*[ARROWS[letter] for letter in letters])


# One row of the page's text ('' while the screen has another width), as READ_SCREEN_JS reads it.
ROW_TEXT_JS = """
return TesselorPage.screen.columns === arguments[1] ? TesselorPage.screen.rowText(arguments[0]) : '';
"""

# Asks a running game to save and end (as a hidden page does); true while it runs.
END_GAME_JS = """
if (typeof TesselorPage !== 'object' || !TesselorPage.running) return false;
TesselorPage.life.leave();
return true;
"""

# Counts the keydown events the page has been given (from the first count on).
KEYS_SEEN_JS = """
if (window.tesselorKeysSeen_ === undefined) {
  window.tesselorKeysSeen_ = 0;
  window.addEventListener('keydown', () => window.tesselorKeysSeen_++, true);
}
return window.tesselorKeysSeen_;
"""

"""The three browser engines the page is tested in, behind one driver interface.

TESSELOR_BROWSER names the engine a test run uses: chromium (Debian's chromium
and chromedriver, headless), webkit (WebKitGTK's MiniBrowser through Debian's
WebKitWebDriver, on an Xvfb screen of the run's own) or firefox (Firefox ESR
through marionette.py, headless). Every driver offers the same part of
Selenium's interface, plus what each engine does its own way:

- engine: the engine's name;
- clear_site_data(origin): the origin's storage, caches and service workers gone;
- reload_page(): the player's reload, through the service worker;
- swipe(x0, y0, x1, y1): a finger from one point of the page to another (a tap
  where they are the same), in an engine without touch input made by script;
- page_scripts: what the test server puts before the page's own scripts so
  that the page meets the browser asked for (a touch screen where the engine
  has no setting for one);
- quit().

All three start as root too (CI runs as root): Chromium then needs --no-sandbox;
headless Firefox and WebKitGTK under Xvfb need nothing more.

A test that needs what only some engines offer is marked with only_in(), one
that uses no browser with without_browser(); a call to Chromium's DevTools
elsewhere skips the test and says why.
"""
import atexit
import os
import subprocess
import threading
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.remote.command import Command

ENGINES = ("chromium", "webkit", "firefox")
ENGINE = os.environ.get("TESSELOR_BROWSER", "chromium")
if ENGINE not in ENGINES:
    raise SystemExit("TESSELOR_BROWSER is one of %s, not %r" % (", ".join(ENGINES), ENGINE))

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
WEBKITDRIVER = "/usr/bin/WebKitWebDriver"
# What the browsers say about themselves, kept out of the test output.
BROWSER_LOG = os.environ.get("TESSELOR_BROWSER_LOG", os.devnull)


def only_in(*engines, why):
    """Marks a test (or a class of them) for the engines that can run it."""
    return unittest.skipUnless(ENGINE in engines, "%s only: %s" % (" and ".join(engines), why))


def without_browser(test):
    """Marks a test that uses no browser: it runs once, in the first engine's run."""
    return unittest.skipUnless(ENGINE == ENGINES[0], "uses no browser: run with %s" % ENGINES[0])(test)


def running_as_root():
    return os.geteuid() == 0


class TouchActions:
    """A finger through the WebDriver actions, where the engine offers touch."""
    page_scripts = ()

    def swipe(self, x0, y0, x1, y1):
        steps = [{"type": "pointerMove", "x": round(x0), "y": round(y0), "duration": 0},
                 {"type": "pointerDown", "button": 0},
                 {"type": "pointerMove", "x": round(x1), "y": round(y1), "duration": 0},
                 {"type": "pointerUp", "button": 0}]
        self.execute(Command.W3C_ACTIONS, {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
            "actions": steps}]})
        self.execute(Command.W3C_CLEAR_ACTIONS)


class ChromiumDriver(TouchActions, webdriver.Chrome):
    engine = "chromium"

    def reload_page(self):
        self.refresh()

    def clear_site_data(self, origin):
        self.execute_cdp_cmd("Storage.clearDataForOrigin",
                             {"origin": origin, "storageTypes": "all"})


def start_chromium(width, height, phone, sound_device):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    arguments = ["--headless=new", "--disable-gpu", "--mute-audio",
                 "--autoplay-policy=no-user-gesture-required", "--window-size=%d,%d" % (width, height)]
    if running_as_root():
        arguments.append("--no-sandbox")  # Chromium's sandbox refuses to start as root
    for argument in arguments:
        options.add_argument(argument)
    if phone:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 3, "touch": True},
            "userAgent": "Mozilla/5.0 (Linux; Android 14) Mobile"})
    return ChromiumDriver(service=ChromeService(CHROMEDRIVER, log_path=BROWSER_LOG),
                          options=options)


class DevToolsElsewhere:
    """Chromium's DevTools protocol asked of another engine: the test is skipped."""

    def execute_cdp_cmd(self, command, parameters=None):
        raise unittest.SkipTest("Chromium only: uses its DevTools (%s)" % command)


# Clears what a page of the origin can reach itself, from a blank page of the
# origin: for an engine whose driver has no command for it.
CLEAR_FROM_PAGE_JS = """
const done = arguments[arguments.length - 1];
(async () => {
  if (navigator.serviceWorker)
    for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
  if (self.caches) for (const name of await caches.keys()) await caches.delete(name);
  if (indexedDB.databases)
    for (const db of await indexedDB.databases())
      await new Promise((ended) => {
        const request = indexedDB.deleteDatabase(db.name);
        request.onsuccess = request.onerror = request.onblocked = ended;
      });
  localStorage.clear();
  sessionStorage.clear();
})().then(() => done(true), (error) => done(String(error)));
"""


# WebKitGTK under Xvfb has no touch screen and its driver's touch actions are a
# mouse's: the page is told of a touch screen, and the finger's pointer and
# touch events are made by script, each on the element its touch began on, as a
# browser's are.
WEBKIT_TOUCH_SCREEN_JS = """Object.defineProperty(Navigator.prototype, "maxTouchPoints",
                                                   {get: () => 5, configurable: true});"""
WEBKIT_TOUCH_JS = """
const [kind, x, y] = arguments;
if (kind === 'touchstart') window.touchTarget_ = document.elementFromPoint(x, y);
const target = window.touchTarget_;
const pointer = {touchstart: 'pointerdown', touchmove: 'pointermove', touchend: 'pointerup'}[kind];
target.dispatchEvent(new PointerEvent(pointer, {bubbles: true, cancelable: true, pointerId: 2,
  pointerType: 'touch', isPrimary: true, clientX: x, clientY: y, buttons: kind === 'touchend' ? 0 : 1}));
const touch = {identifier: 1, target, clientX: x, clientY: y, pageX: x + scrollX, pageY: y + scrollY,
               screenX: x, screenY: y};
const event = document.createEvent('TouchEvent');
event.initEvent(kind, true, true);
const touches = kind === 'touchend' ? [] : [touch];
Object.defineProperty(event, 'touches', {value: touches});
Object.defineProperty(event, 'targetTouches', {value: touches});
Object.defineProperty(event, 'changedTouches', {value: [touch]});
target.dispatchEvent(event);
"""


class WebKitDriver(DevToolsElsewhere, webdriver.WebKitGTK):
    engine = "webkit"
    page_scripts = ()

    def swipe(self, x0, y0, x1, y1):
        for kind, x, y in [("touchstart", x0, y0), ("touchmove", x1, y1), ("touchend", x1, y1)]:
            self.execute_script(WEBKIT_TOUCH_JS, kind, x, y)

    def reload_page(self):
        self.refresh()

    def clear_site_data(self, origin):
        self.get(origin + "/_/blank")
        self.execute(Command.SET_TIMEOUTS, {"script": 30000})
        try:
            result = self.execute_async_script(CLEAR_FROM_PAGE_JS)
        finally:
            self.without_script_timeout()
        if result is not True:
            raise AssertionError("clearing the site's data failed: %s" % result)
        self.get("about:blank")

    def without_script_timeout(self):
        """WebKitWebDriver times a script with the page's own setTimeout, which
        the tests count as the page's work: scripts run without a time limit."""
        self.execute(Command.SET_TIMEOUTS, {"script": None})


class VirtualScreen:
    """An Xvfb screen for the run's WebKit windows, on a display number Xvfb picks.
    Browsers may start in several threads at once (the reload test's): the first
    starts the screen, the others wait for it."""
    process = None
    starting = threading.Lock()

    @classmethod
    def display(cls):
        with cls.starting:
            return cls.started_display()

    @classmethod
    def started_display(cls):
        if cls.process is None:
            read, write = os.pipe()
            cls.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
                pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            with os.fdopen(read) as f:
                cls.number = f.readline().strip()
            if not cls.number:
                raise RuntimeError("Xvfb did not start")
            atexit.register(cls.close)
        return ":" + cls.number

    @classmethod
    def close(cls):
        cls.process.terminate()
        cls.process.wait()


def start_webkit(width, height, phone, sound_device):
    os.environ["DISPLAY"] = VirtualScreen.display()
    # Without a GPU, WebKit's compositor draws with Mesa's software OpenGL, and
    # that crashed the page's process now and then when the machine was busy
    # (a fault in swrast_dri.so, a trap in WebKit); the page is drawn without it.
    os.environ["WEBKIT_DISABLE_COMPOSITING_MODE"] = "1"
    options = webdriver.WebKitGTKOptions()
    options.binary_location = MINIBROWSER
    options.add_argument("--automation")
    capabilities = options.to_capabilities()
    for key in ("version", "platform"):  # not W3C keys: WebKitWebDriver refuses them
        capabilities.pop(key, None)
    driver = WebKitDriver(executable_path=WEBKITDRIVER, desired_capabilities=capabilities,
                          service_log_path=BROWSER_LOG)
    driver.without_script_timeout()
    driver.set_window_size(width, height)
    if phone:
        driver.page_scripts = (WEBKIT_TOUCH_SCREEN_JS,)
    return driver


def start_firefox(width, height, phone, sound_device):
    from marionette import MarionetteDriver

    class Driver(DevToolsElsewhere, TouchActions, MarionetteDriver):
        engine = "firefox"

        def reload_page(self):
            self.refresh()

        def clear_site_data(self, origin):
            self.in_chrome("""return new Promise((done) => Services.clearData.deleteData(
                Ci.nsIClearDataService.CLEAR_ALL, () => done(true)));""")

    # A phone's touch screen, as Firefox's own tests ask for one; its window
    # is no narrower than 500 px.
    touch_screen = {"dom.w3c_touch_events.enabled": 1, "dom.maxtouchpoints.testing.value": 5}
    return Driver(width, height, sound_device, BROWSER_LOG, touch_screen if phone else {})


class Shared:
    driver = None


def shared_browser():
    """The process's browser of the usual kind (1000 x 700, a sound device),
    started once: a browser takes seconds to start, Firefox most. Test classes
    share it (each forgets the site's data first) and release() leaves it open
    until the process ends. One that has gone meanwhile (its page crashed, or
    it stopped answering) is replaced, so that only the class it went in fails."""
    if Shared.driver is not None and not answers(Shared.driver):
        try:
            Shared.driver.quit()
        except Exception:  # gone already, with its driver or not
            pass
        Shared.driver = None
    if Shared.driver is None:
        Shared.driver = start_browser()
    return Shared.driver


@atexit.register
def quit_shared_browser():
    if Shared.driver is not None:
        Shared.driver.quit()


def answers(driver):
    """Whether the browser still answers its driver: whatever the failure (a
    crashed page, a browser or driver gone), it does not."""
    try:
        driver.window_handles
        return True
    except Exception:
        return False


def release(driver):
    """Quits a browser a test class started for itself; keeps the shared one."""
    if driver is not Shared.driver:
        driver.quit()


def start_browser(width=1000, height=700, phone=False, sound_device=True):
    """A browser of the run's engine with a window of that size (a phone's, if
    asked), with a sound device or, where the engine can leave it out, none."""
    starts = {"chromium": start_chromium, "webkit": start_webkit, "firefox": start_firefox}
    return starts[ENGINE](width, height, phone, sound_device)

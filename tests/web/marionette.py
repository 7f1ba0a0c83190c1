"""Firefox driven through its own remote protocol, Marionette, with no driver program.

Debian ships Firefox ESR but no WebDriver server for it, and Firefox speaks
Marionette itself: JSON messages, each prefixed by its length and a colon, over
a loopback TCP port the browser writes into its profile folder. This client
offers the part of Selenium's driver interface the browser tests use, so a test
reads the same in every browser.
"""
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.remote.command import Command
from selenium.webdriver.remote.webelement import WebElement

FIREFOX = "/usr/bin/firefox-esr"
ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"
IN_PAGE_SCOPE_JS = """
const script = window.eval("(function () {" + arguments[0] + "\\n})");
return script.apply(null, arguments[1]);
"""

# Selenium's element commands and Marionette's names for them.
ELEMENT_COMMANDS = {
    Command.CLICK_ELEMENT: "WebDriver:ElementClick",
    Command.CLEAR_ELEMENT: "WebDriver:ElementClear",
    Command.SEND_KEYS_TO_ELEMENT: "WebDriver:ElementSendKeys",
    Command.GET_ELEMENT_TEXT: "WebDriver:GetElementText",
    Command.GET_ELEMENT_TAG_NAME: "WebDriver:GetElementTagName",
    Command.GET_ELEMENT_PROPERTY: "WebDriver:GetElementProperty",
    Command.GET_ELEMENT_ATTRIBUTE: "WebDriver:GetElementAttribute",
    Command.GET_ELEMENT_RECT: "WebDriver:GetElementRect",
    Command.IS_ELEMENT_ENABLED: "WebDriver:IsElementEnabled",
    Command.IS_ELEMENT_SELECTED: "WebDriver:IsElementSelected",
    Command.FIND_CHILD_ELEMENT: "WebDriver:FindElement",
    Command.FIND_CHILD_ELEMENTS: "WebDriver:FindElements",
}

# A quiet browser that starts nothing of its own and lets the page play sound.
PREFERENCES = {
    "marionette.port": 0,  # any free port, written to MarionetteActivePort
    "media.autoplay.default": 0,
    "media.autoplay.blocking_policy": 0,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.page": 0,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "extensions.update.enabled": False,
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
}


class Element(WebElement):
    """Selenium's element, its commands sent through Marionette (execute())."""


class SwitchTo:
    def __init__(self, driver):
        self.driver = driver

    def new_window(self, kind="tab"):
        handle = self.driver.command("WebDriver:NewWindow", {"type": kind})["handle"]
        self.window(handle)

    def window(self, handle):
        self.driver.command("WebDriver:SwitchToWindow", {"handle": handle, "focus": True})


class MarionetteDriver:
    """One headless Firefox with a profile of its own, removed at quit()."""

    _is_remote = False  # files to send go by path, as to a local browser

    def __init__(self, width, height, sound_device=True, log_path=os.devnull, preferences=None):
        self.profile = tempfile.mkdtemp(prefix="tesselor-firefox-")
        # Without a real device, Firefox's stand-in plays sound as a device would.
        preferences = dict(PREFERENCES, **{"media.cubeb.force_mock_context": sound_device},
                           **(preferences or {}))
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in preferences.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        environment = dict(os.environ, MOZ_HEADLESS_WIDTH=str(width),
                           MOZ_HEADLESS_HEIGHT=str(height))
        with open(log_path, "ab") as log:
            self.process = subprocess.Popen(
                [FIREFOX, "--marionette", "--remote-allow-system-access", "--headless", "--no-remote",
                 "--profile", self.profile, "about:blank"], stdout=log, stderr=subprocess.STDOUT, env=environment)
        self.next_id = 0
        try:
            self.socket = socket.create_connection(("127.0.0.1", self.wait_for_port()))
            self.stream = self.socket.makefile("rb")
            self.receive()  # the greeting: application type and protocol level
            self.command("WebDriver:NewSession", {"strictFileInteractability": False,
                                                  "unhandledPromptBehavior": "accept"})
        except Exception:
            self.process.kill()
            self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.switch_to = SwitchTo(self)

    def wait_for_port(self, timeout=60.0):
        path = os.path.join(self.profile, "MarionetteActivePort")
        deadline = time.monotonic() + timeout
        while True:
            if os.path.exists(path):
                with open(path) as f:
                    port = f.read().strip()
                if port:
                    return int(port)
            if self.process.poll() is not None:
                raise WebDriverException("Firefox ended at start (status %d)" % self.process.returncode)
            if time.monotonic() > deadline:
                raise WebDriverException("Firefox opened no Marionette port")
            time.sleep(0.05)

    def receive(self):
        length = b""
        while not length.endswith(b":"):
            byte = self.stream.read(1)
            if not byte:
                raise WebDriverException("Firefox closed the Marionette connection")
            length += byte
        return json.loads(self.stream.read(int(length[:-1])))

    def command(self, name, parameters=None):
        self.next_id += 1
        message = json.dumps([0, self.next_id, name, parameters or {}]).encode()
        self.socket.sendall(b"%d:%s" % (len(message), message))
        while True:
            kind, reply_id, error, result = self.receive()
            if kind == 1 and reply_id == self.next_id:
                break
        if error:
            raise WebDriverException("%s: %s" % (error.get("error"), error.get("message")))
        return result

    # The part of Selenium's WebDriver the tests use.

    def get(self, url):
        self.command("WebDriver:Navigate", {"url": url})

    def execute_script(self, source, *args):
        """Runs the script as a function in the page's own scope, as other
        drivers do: Marionette's scripts run beside the page, where the page's
        top-level const and let names are not seen."""
        result = self.command("WebDriver:ExecuteScript", {
            "script": IN_PAGE_SCOPE_JS, "args": [source, self.wire(list(args))]})
        return self.unwire(result.get("value"))

    def execute_privileged(self, source):
        result = self.command("WebDriver:ExecuteScript", {"script": source, "args": []})
        return self.unwire(result.get("value"))

    def execute(self, command, parameters=None):
        """What Selenium's ActionChains and elements send: input actions and
        element commands."""
        parameters = dict(parameters or {})
        if command == Command.W3C_ACTIONS:
            return {"value": self.command("WebDriver:PerformActions", self.wire(parameters))}
        if command == Command.W3C_CLEAR_ACTIONS:
            return {"value": self.command("WebDriver:ReleaseActions")}
        if command == Command.W3C_EXECUTE_SCRIPT:
            return {"value": self.execute_script(parameters["script"], *parameters["args"])}
        if command not in ELEMENT_COMMANDS:
            raise WebDriverException("not offered for Firefox: " + command)
        if command in (Command.FIND_CHILD_ELEMENT, Command.FIND_CHILD_ELEMENTS):
            parameters["element"] = parameters.pop("id")
        result = self.command(ELEMENT_COMMANDS[command], parameters)
        if isinstance(result, dict) and "value" in result:
            result = result["value"]  # a rect comes as it is, everything else in "value"
        return {"value": self.unwire(result)}

    def find_element(self, by, value):
        found = self.command("WebDriver:FindElement", {"using": by, "value": value})
        return self.unwire(found["value"])

    def find_elements(self, by, value):
        return self.unwire(self.command("WebDriver:FindElements", {"using": by, "value": value}))

    def refresh(self):
        """The player's reload (Marionette's own refresh passes by the service worker)."""
        self.execute_script("location.reload()")

    def set_window_size(self, width, height):
        self.command("WebDriver:SetWindowRect", {"width": width, "height": height})

    def get_window_size(self):
        rect = self.command("WebDriver:GetWindowRect")
        return {"width": rect["width"], "height": rect["height"]}

    @property
    def window_handles(self):
        return self.command("WebDriver:GetWindowHandles")

    @property
    def current_window_handle(self):
        return self.command("WebDriver:GetWindowHandle")["value"]

    def close(self):
        self.command("WebDriver:CloseWindow")

    def in_chrome(self, source):
        """Runs a script with the browser's own privileges (profile data, services)."""
        self.command("Marionette:SetContext", {"value": "chrome"})
        try:
            return self.execute_privileged(source)
        finally:
            self.command("Marionette:SetContext", {"value": "content"})

    def quit(self):
        try:
            self.command("Marionette:Quit", {"flags": ["eForceQuit"]})
            self.process.wait(timeout=30)
        except Exception:
            self.process.kill()
            self.process.wait()
        self.stream.close()
        self.socket.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def wire(self, value):
        if isinstance(value, WebElement):
            return {ELEMENT_KEY: value.id}
        if isinstance(value, list):
            return [self.wire(v) for v in value]
        if isinstance(value, dict):
            return {k: self.wire(v) for k, v in value.items()}
        return value

    def unwire(self, value):
        if isinstance(value, list):
            return [self.unwire(v) for v in value]
        if isinstance(value, dict):
            if ELEMENT_KEY in value:
                return Element(self, value[ELEMENT_KEY])
            return {k: self.unwire(v) for k, v in value.items()}
        return value

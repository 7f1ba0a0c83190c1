"""The accessibility tree a screen reader is given, read from the browser.

Chromium's comes through its DevTools protocol. WebKitGTK's comes over AT-SPI,
the desktop's accessibility bus, as Linux screen readers read it: the run
starts a session bus of its own and the accessibility bus on it before the
browser (start_bus()), and the tree is read through Debian's AT-SPI bindings.
Headless Firefox gives no tree to read.

Both readers give the page's nodes as (role, name, states) with the roles
named alike, the node that has the keyboard's focus, and the text of the live
region.
"""
import atexit
import os
import subprocess

ATSPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# AT-SPI's role names as Chromium's tree names the same roles.
ATSPI_ROLES = {"push button": "button", "toggle button": "button", "status bar": "status",
               "combo box": "combobox", "document web": "RootWebArea"}


class ChromiumTree:
    def __init__(self, driver):
        self.driver = driver

    def nodes(self):
        """Every node of the page the tree does not leave out: (role, name, states)."""
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        self.by_id = {n["nodeId"]: n for n in nodes if not n.get("ignored")}
        return [(n["role"]["value"], n.get("name", {}).get("value", ""), cdp_states(n))
                for n in self.by_id.values()]

    def focused(self):
        """(role, name) of the page's node that has the keyboard's focus, or None."""
        return next(((role, name) for role, name, states in self.nodes()
                     if "focused" in states and role != "RootWebArea"), None)

    def live_text(self):
        """(politeness, text) of the page's one live region."""
        self.nodes()
        regions = [n for n in self.by_id.values() if n["role"]["value"] == "status"]
        if len(regions) != 1:
            raise AssertionError("%d live regions" % len(regions))
        return cdp_properties(regions[0]).get("live"), self.text(regions[0])

    def text(self, node):
        if node["role"]["value"] == "StaticText":
            return node.get("name", {}).get("value", "")
        return "".join(self.text(self.by_id[c]) for c in node.get("childIds", []) if c in self.by_id)


def cdp_properties(node):
    return {p["name"]: p["value"].get("value") for p in node.get("properties", [])}


def cdp_states(node):
    properties = cdp_properties(node)
    return {state for state in ("focusable", "focused") if properties.get(state)}


class Bus:
    processes = []


def start_bus():
    """A session bus and the accessibility bus on it, for the browsers this
    process starts from now on and for reading their trees."""
    if Bus.processes:
        return
    session = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = session.stdout.readline().strip()
    if not address:
        raise RuntimeError("dbus-daemon did not start")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    launcher = subprocess.Popen([ATSPI_BUS_LAUNCHER, "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    Bus.processes = [launcher, session]
    atexit.register(stop_bus)


def stop_bus():
    for process in Bus.processes:
        process.terminate()
        process.wait()
    Bus.processes = []


class AtspiTree:
    """The tree of the one WebKit browser the driver started, over AT-SPI."""

    def __init__(self, driver):
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.atspi = Atspi
        self.driver = driver
        self.page = None
        self.focusable = []

    def document(self):
        """The browser's web page: in the application whose parent is the driver."""
        try:
            if self.page.get_role_name() == "document web":
                return self.page
        except Exception:  # none found yet, or a page gone
            pass
        self.page = self.find_document()
        return self.page

    def find_document(self):
        desktop = self.atspi.get_desktop(0)
        driver_pid = self.driver.service.process.pid
        for i in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(i)
            if application and parent_pid(application.get_process_id()) == driver_pid:
                found = self.find(application, lambda a: a.get_role_name() == "document web")
                if found:
                    return found[0]
        raise AssertionError("no page in the browser's accessibility tree")

    def find(self, node, wanted):
        found = [node] if wanted(node) else []
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child:
                found += self.find(child, wanted)
        return found

    def nodes(self):
        everything = self.find(self.document(), lambda a: True)
        found = [(a, ATSPI_ROLES.get(a.get_role_name(), a.get_role_name()), a.get_name() or "",
                  self.states(a)) for a in everything]
        self.focusable = [(a, role, name) for a, role, name, states in found if "focusable" in states]
        return [(role, name, states) for _, role, name, states in found]

    def focused(self):
        """As ChromiumTree's, asking only the nodes that can take the focus (each
        question to the bus is a round trip)."""
        if not self.focusable:
            self.nodes()
        return next(((role, name) for a, role, name in self.focusable
                     if role != "RootWebArea" and "focused" in self.states(a)), None)

    def states(self, node):
        states = node.get_state_set()
        kinds = {"focusable": self.atspi.StateType.FOCUSABLE, "focused": self.atspi.StateType.FOCUSED}
        return {name for name, kind in kinds.items() if states.contains(kind)}

    def live_text(self):
        regions = self.find(self.document(), lambda a: a.get_role_name() == "status bar")
        if len(regions) != 1:
            raise AssertionError("%d live regions" % len(regions))
        region = regions[0]
        text = self.atspi.Text.get_text(region, 0, self.atspi.Text.get_character_count(region))
        return region.get_attributes().get("live"), text


def parent_pid(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return None


def tree_of(driver):
    return {"chromium": ChromiumTree, "webkit": AtspiTree}[driver.engine](driver)

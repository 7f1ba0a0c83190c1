"""A new build behind a stale HTTP cache: the service worker takes the new build
whole or not at all, and the page says when it is there."""
import os
import shutil
import subprocess
import tempfile
import unittest

from web_page import ROOT, WEB_DIR, HttpServer, Page, PageHandler, start_browser

TEMPLATE = os.path.join(ROOT, "hosts", "web", "sw.js.in")
WRITER = os.path.join(ROOT, "hosts", "web", "service_worker.cmake")
UPDATED = "Updated \u2014 reload to play the new version"


class StaleHandler(PageHandler):
    """Every file but the worker may be taken from the HTTP cache for a day. The
    worker is always sent whole: two builds written within one second have the
    same Last-Modified, and a "not modified" would hand the browser the older."""

    def do_GET(self):
        if "sw.js" in self.path:
            del self.headers["If-Modified-Since"]
        super().do_GET()

    def end_headers(self):
        if "sw.js" not in self.path:
            self.send_header("Cache-Control", "max-age=86400")
        super().end_headers()


class UpdateTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.site = os.path.join(self.folder, "web")
        shutil.copytree(WEB_DIR, self.site)
        self.server = HttpServer(self.site, handler=StaleHandler)
        self.addCleanup(self.server.close)
        self.driver = start_browser()
        self.addCleanup(self.driver.quit)
        self.page = Page(self.driver, self.server)

    def rebuild(self, marker, write_worker=True):
        for name in ["page.js", "index.html"]:
            with open(os.path.join(self.site, name), "a") as f:
                f.write("\n<!-- %s -->\n" % marker if name.endswith(".html") else "\n// %s\n" % marker)
        if write_worker:
            subprocess.run(["cmake", "-DWEB_DIR=" + self.site, "-DTEMPLATE=" + TEMPLATE, "-P", WRITER],
                           check=True, capture_output=True)

    def update(self):
        """Asks for the worker again; true once a new build waits, false when its
        install was refused (or no new worker came)."""
        self.page.script("""window.update_ = null;
          navigator.serviceWorker.getRegistration().then((r) => r.update().then(() => {
            const worker = r.installing;  // set by the time update() resolves
            if (!worker) { window.update_ = r.waiting ? 'waiting' : 'none'; return; }
            const settle = () => {
              if (worker.state === 'installed' || worker.state === 'activated') window.update_ = 'waiting';
              if (worker.state === 'redundant') window.update_ = 'refused';
            };
            worker.addEventListener('statechange', settle);
            settle();
          }, () => { window.update_ = 'refused'; }));""")
        self.outcome_ = self.page.wait_until(lambda: self.page.script("return window.update_"),
                                             timeout=60, what="the update to settle")
        # Settled only once no worker is installing any more (an update that
        # failed may say so before the install it started has ended).
        self.page.wait_until(lambda: self.page.script(
            "return navigator.serviceWorker.getRegistration().then((r) => r.installing === null)"),
            timeout=60, what="no worker installing")
        return self.page.script(
            "return navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null)")

    def served(self, name):
        return self.page.script("return fetch(arguments[0]).then(r => r.text())", name)

    def test_a_new_build_arrives_whole_or_not_at_all_and_the_page_says_so(self):
        self.page.open()
        # A first visit: the worker takes the page it was installed from.
        self.page.wait_until(lambda: self.page.script(
            "return navigator.serviceWorker.controller !== null"),
            what="the service worker to take the page")
        self.page.wait_until(lambda: self.page.script("return TesselorPage.running"))
        first_page = self.served("page.js")
        # A worker whose files do not match it (a build half on the server): refused.
        self.rebuild("build 2")
        self.rebuild("half of build 3", write_worker=False)
        self.assertFalse(self.update())
        self.assertEqual(self.served("page.js"), first_page)
        self.assertTrue(self.page.script("return document.getElementById('updated').hidden"))
        # The whole build 3, behind an HTTP cache that still holds build 1's files.
        self.rebuild("build 3")
        self.assertTrue(self.update(), self.outcome_)
        self.page.wait_until(lambda: not self.page.script(
            "return document.getElementById('updated').hidden"), what="the notice")
        notice = self.page.script("return document.getElementById('updated').textContent")
        self.assertEqual(notice.split("\n")[0].strip(), UPDATED)
        self.assertEqual(self.served("page.js"), first_page, "the running page keeps its build")
        self.page.script("document.getElementById('reload').click()")
        self.page.wait_until(lambda: self.page.script(
            "return document.getElementById('updated').hidden && TesselorPage.running && "
            "fetch('page.js').then(r => r.text()).then(t => t.includes('build 3'))"),
            what="the new build")
        with open(os.path.join(self.site, "index.html")) as f:
            self.assertEqual(self.served("index.html"), f.read())
        with open(os.path.join(self.site, "page.js")) as f:
            self.assertEqual(self.served("page.js"), f.read())


if __name__ == "__main__":
    unittest.main()

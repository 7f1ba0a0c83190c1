"""A new build behind a stale HTTP cache: the service worker takes the new build
whole or not at all, and the page says when it is there."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from web_page import ROOT, WEB_DIR, HttpServer, Page, PageHandler, start_browser

TEMPLATE = os.path.join(ROOT, "hosts", "web", "sw.js.in")
WRITER = os.path.join(ROOT, "hosts", "web", "service_worker.cmake")
UPDATED = "Updated \u2014 reload to play the new version"


ADDED = b"<script>/* the host's own */</script>\n"


class StaleHandler(PageHandler):
    """Every file but the worker may be taken from the HTTP cache for a day. The
    worker is always sent whole: two builds written within one second have the
    same Last-Modified, and a "not modified" would hand the browser the older.
    Like some hosts, the server puts a script of its own in every page."""

    def do_GET(self):
        if "sw.js" in self.path:
            del self.headers["If-Modified-Since"]
        if not self.site.offline and self.path.split("?")[0] in ("/", "/index.html"):
            with open(os.path.join(self.site.directory, "index.html"), "rb") as f:
                return self.send_page(f.read().replace(b"</head>", ADDED + b"</head>", 1))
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
        for name in ["tesselor_page.js", "index.html"]:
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

    def mark_page_as_of(self, build):
        path = os.path.join(self.site, "index.html")
        with open(path) as f:
            html = f.read()
        with open(path, "w") as f:
            f.write(re.sub(r'(name="tesselor-build" content=")[0-9a-f]+', r"\g<1>" + build, html))

    def served(self, name):
        return self.page.script("return fetch(arguments[0]).then(r => r.text())", name)

    def open_first_time(self):
        self.page.open()
        # A first visit: the worker takes the page it was installed from.
        self.page.wait_until(lambda: self.page.script(
            "return navigator.serviceWorker.controller !== null"),
            what="the service worker to take the page")
        self.page.wait_until(lambda: self.page.script("return TesselorPage.running"))

    def reload_into_the_new_build(self):
        self.page.wait_until(lambda: not self.page.script(
            "return document.getElementById('updated').hidden"), what="the notice")
        self.page.script("document.getElementById('reload').click()")
        self.page.wait_until(lambda: self.page.script(
            "return document.getElementById('updated').hidden && TesselorPage.running && "
            "fetch('tesselor_page.js').then(r => r.text()).then(t => t.includes('build 3'))"),
            what="the new build")

    def test_a_new_build_arrives_whole_or_not_at_all_and_the_page_says_so(self):
        self.open_first_time()
        first_page = self.served("tesselor_page.js")
        # A worker whose files do not match it (a build half on the server): refused.
        self.rebuild("build 2")
        self.rebuild("half of build 3", write_worker=False)
        self.assertFalse(self.update())
        self.assertEqual(self.served("tesselor_page.js"), first_page)
        self.assertTrue(self.page.script("return document.getElementById('updated').hidden"))
        # Build 2's worker beside the page of a build after it: refused too.
        self.rebuild("build 2")
        self.mark_page_as_of("0123456789abcdef")
        self.assertFalse(self.update())
        self.assertEqual(self.served("tesselor_page.js"), first_page)
        # The whole build 3, behind an HTTP cache that still holds build 1's files.
        self.rebuild("build 3")
        self.assertTrue(self.update(), self.outcome_)
        self.page.wait_until(lambda: not self.page.script(
            "return document.getElementById('updated').hidden"), what="the notice")
        notice = self.page.script("return document.getElementById('updated').textContent")
        self.assertEqual(notice.split("\n")[0].strip(), UPDATED)
        self.assertEqual(self.served("tesselor_page.js"), first_page, "the running page keeps its build")
        self.reload_into_the_new_build()
        with open(os.path.join(self.site, "index.html")) as f:
            self.assertEqual(self.served("index.html"), f.read().replace("</head>", ADDED.decode() + "</head>", 1))
        with open(os.path.join(self.site, "tesselor_page.js")) as f:
            self.assertEqual(self.served("tesselor_page.js"), f.read())


    def test_the_studio_of_a_later_build_is_refused_and_the_page_finds_that_build(self):
        self.open_first_time()
        with open(os.path.join(self.site, "studio_view.js"), "a") as f:
            f.write("\n// build 3\n")
        self.rebuild("build 3")
        self.page.script("document.getElementById('make').click()")
        self.reload_into_the_new_build()
        self.assertFalse(self.page.script("return typeof TesselorStudioView !== 'undefined'"))
        self.page.script("document.getElementById('make').click()")
        self.page.wait_until(lambda: self.page.script(
            "return typeof TesselorStudioView !== 'undefined' && TesselorStudioView.view !== null && "
            "!TesselorStudioView.view.root.hidden && caches.keys().then(names => caches.open(names[0])).then(c => c.match('studio_view.js'))"
            ".then(hit => hit && hit.text()).then(t => Boolean(t && t.includes('build 3')))"),
            what="the new build's studio")


if __name__ == "__main__":
    unittest.main()

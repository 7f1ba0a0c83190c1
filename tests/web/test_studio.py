"""The quilt studio in the page ("Make a quilt"), used as a player uses it: painted
with the mouse, a finger and the keyboard, checked by the game's own rules,
shared by a link into a fresh browser, written to a TESLR.DAT that
tesselor-quilts passes and the terminal game plays, fed a picture."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from test_web_game import TARGET_LEFT, TARGET_TOP, WebGameTest
from browsers import only_in, start_browser
from web_page import ROOT, WEB_DIR, HttpServer, Page

BUILD = os.environ.get("TESSELOR_NATIVE_BUILD", os.path.join(ROOT, "build", "release"))
CHECKER = os.path.join(BUILD, "tools", "tesselor-quilts")
GAME = os.path.join(BUILD, "app", "tesselor")
FIXTURE = os.path.join(ROOT, "tests", "tools", "pictures", "quilt_fixture.png")
# A JPEG stored on its side, with the camera's note to turn it right (EXIF orientation 6).
TURNED_PHOTO = os.path.join(ROOT, "tests", "tools", "pictures", "turned_photo.jpg")
GREY = 7

STUDIO_OPEN_JS = ("return typeof TesselorStudioView !== 'undefined' && TesselorStudioView.view !== null"
                  " && !TesselorStudioView.view.root.hidden")
CELLS_JS = "return [...document.querySelectorAll('.studio-cell')].map(c => Number(c.dataset.colour))"
CHECKS_JS = "return [...document.querySelectorAll('#studio-checks li')].map(l => l.textContent)"


def shipped_lines():
    with open(os.path.join(WEB_DIR, "TESLR.DAT"), "rb") as f:
        return f.read().decode("ascii").split("\r\n")[:50]


def at(row, column):
    return row * 12 + column


class StudioTest(WebGameTest):
    def open_studio(self, page=None):
        page = page or self.page
        page.driver.find_element(By.ID, "make").click()
        page.wait_until(lambda: page.script(STUDIO_OPEN_JS), what="the studio to open")

    def element(self, name, driver=None):
        return (driver or self.driver).find_element(By.ID, "studio-" + name)

    def cells(self, page=None):
        return (page or self.page).script(CELLS_JS)

    def cell(self, index, driver=None):
        return (driver or self.driver).find_elements(By.CLASS_NAME, "studio-cell")[index]

    def checks(self):
        return self.page.script(CHECKS_JS)

    def choose(self, colour=None, tool=None, symmetry=None):
        if colour is not None:
            self.driver.find_element(By.CSS_SELECTOR, ".studio-swatch[data-colour='%d']" % colour).click()
        if tool is not None:
            self.driver.find_element(By.CSS_SELECTOR, "input[name=studio-tool][value=%s]" % tool).click()
        if symmetry is not None:
            self.driver.execute_script("const s = arguments[0]; s.value = arguments[1];"
                                       "s.dispatchEvent(new Event('change'));",
                                       self.element("symmetry"), symmetry)

    def new_quilt(self):
        self.element("new").click()
        self.assertEqual(self.cells(), [GREY] * 144)

    def set_field(self, name, text):
        field = self.element(name)
        field.clear()
        field.send_keys(text)

    def studio_with_quilt(self, cells, points, name=""):
        """A quilt of the test's own on the shelf, as an import would put it."""
        self.page.open()
        self.open_studio()
        self.page.script("const v = TesselorStudioView.view; v.shelf.add({name: arguments[2],"
                         " points: arguments[1], cells: arguments[0]}); v.showShelf();",
                         cells, str(points), name)


def patterned_quilt():
    """A quilt the game can play, with many kinds of patch, and none of it grey."""
    cells = []
    for r in range(12):
        for c in range(12):
            cells.append([1, 4, 14, 2, 9, 12][(r // 4 + c // 2) % 6] if (r + c) % 5 else 15)
    return cells


class StudioPaintingTest(StudioTest):
    def test_a_click_paints_with_each_symmetry(self):
        self.page.open()
        self.open_studio()
        cases = {
            "none": {at(1, 2)},
            "mirror": {at(1, 2), at(1, 9)},
            "both": {at(1, 2), at(1, 9), at(10, 2), at(10, 9)},
            "turn": {at(1, 2), at(2, 10), at(10, 9), at(9, 1)},
            "eight": {at(1, 2), at(2, 10), at(10, 9), at(9, 1),
                      at(2, 1), at(1, 9), at(9, 10), at(10, 2)},
        }
        for symmetry, painted in cases.items():
            with self.subTest(symmetry=symmetry):
                self.new_quilt()
                self.choose(colour=4, tool="paint", symmetry=symmetry)
                self.cell(at(1, 2)).click()
                cells = self.cells()
                self.assertEqual({i for i, c in enumerate(cells) if c == 4}, painted)
                self.assertEqual(self.page.script(
                    "return getComputedStyle(arguments[0]).backgroundColor",
                    self.cell(at(1, 2))), "rgb(170, 0, 0)")
        self.choose(symmetry="none")

    def test_a_drag_is_one_stroke_that_undo_and_redo_take_back_and_forth(self):
        self.page.open()
        self.open_studio()
        self.new_quilt()
        self.choose(colour=1, tool="paint")
        chain = ActionChains(self.driver).click_and_hold(self.cell(at(5, 0)))
        for column in range(1, 6):
            chain.move_to_element(self.cell(at(5, column)))
        chain.release().perform()
        stroke = self.cells()
        self.assertEqual([i for i, c in enumerate(stroke) if c == 1], list(range(at(5, 0), at(5, 6))))
        self.cell(at(0, 0)).click()
        self.element("undo").click()
        self.assertEqual(self.cells(), stroke)
        self.element("undo").click()
        self.assertEqual(self.cells(), [GREY] * 144)
        self.element("undo").click()  # nothing more to take back
        self.assertEqual(self.cells(), [GREY] * 144)
        self.element("redo").click()
        self.assertEqual(self.cells(), stroke)
        # Ctrl+Z and Ctrl+Y in the grid do the same; a new stroke ends the redo.
        self.element("grid").send_keys("\ue009z")
        self.assertEqual(self.cells(), [GREY] * 144)
        self.element("grid").send_keys("\ue009y")
        self.assertEqual(self.cells(), stroke)
        self.element("undo").click()
        self.cell(at(11, 11)).click()
        self.element("redo").click()
        self.assertEqual([i for i, c in enumerate(self.cells()) if c != GREY], [at(11, 11)])

    def test_fill_takes_the_joined_cells_of_one_colour_and_stops_at_others(self):
        self.page.open()
        self.open_studio()
        self.new_quilt()
        # A red ring round rows 2-5, columns 2-5, then fill its inside and outside.
        self.choose(colour=4, tool="paint")
        for r in range(2, 6):
            for c in range(2, 6):
                if r in (2, 5) or c in (2, 5):
                    self.cell(at(r, c)).click()
        self.choose(colour=14, tool="fill")
        self.cell(at(3, 3)).click()
        cells = self.cells()
        self.assertEqual({i for i, c in enumerate(cells) if c == 14},
                         {at(3, 3), at(3, 4), at(4, 3), at(4, 4)})
        self.choose(colour=0)
        self.cell(at(11, 0)).click()
        cells = self.cells()
        self.assertEqual(cells.count(0), 144 - 16)
        self.assertEqual(cells.count(4), 12)
        self.element("undo").click()
        self.assertEqual(self.cells().count(GREY), 144 - 16)

    def test_the_keyboard_paints_and_never_reaches_the_game(self):
        self.start_at_title()
        self.open_studio()
        self.new_quilt()
        grid = self.element("grid")
        arrow = {"U": "\ue013", "D": "\ue015", "L": "\ue012", "R": "\ue014"}
        grid.send_keys(arrow["R"], arrow["R"], arrow["D"], "c", arrow["D"], "0", arrow["L"] * 5, "F")
        cells = self.cells()
        self.assertEqual({i: c for i, c in enumerate(cells) if c != GREY},
                         {at(1, 2): 12, at(2, 2): 0, at(2, 0): 15})
        # Typed in the name field, "q" and Escape would have quit the game.
        self.set_field("name", "quilt q")
        self.element("name").send_keys("\ue00c")
        self.assertEqual(self.page.script("return TesselorPage.keys.queue.length"), 0)
        self.assertIn("Press any key to continue", self.page.read().text(24))

    def test_the_patch_overlay_marks_every_second_line(self):
        self.page.open()
        self.open_studio()
        right = self.page.script("return [...document.querySelectorAll('.studio-cell')]"
                                 ".map(c => getComputedStyle(c).borderRightWidth)")
        self.assertEqual([i % 12 for i, width in enumerate(right) if width != "0px"][:5], [1, 3, 5, 7, 9])


class StudioChecksTest(StudioTest):
    def test_a_playable_quilt_is_told_how_it_plays(self):
        self.page.open()
        self.open_studio()
        self.new_quilt()
        self.assertEqual(self.checks(), [
            "the game can play this quilt from every mix",
            "1 kind of patch: an easy quilt",
            "every kind of patch appears at least twice: the spare can always end in more than one place",
            "a mix takes at least 0 moves (the median lower bound over 50 play-throughs)"])
        self.choose(colour=4, tool="paint")
        self.cell(at(0, 0)).click()
        checks = self.checks()
        self.assertEqual(checks[1], "2 kinds of patch: an easy quilt")
        self.assertEqual(checks[2], "in about 1 mix of 36, the spare is one of a kind: "
                                    "it can only end in one place")
        self.assertTrue(self.element("play").is_enabled())

    def test_each_refusal_is_the_checkers_sentence_and_blocks_play_and_share(self):
        distinct = []  # 36 patches, each of its own colours
        for r in range(12):
            for c in range(12):
                patch = (r // 2) * 6 + c // 2
                distinct.append([patch % 16, (patch // 16) + 1, (patch * 7) % 16, 3][(r % 2) * 2 + c % 2])
        self.studio_with_quilt(distinct, 40)
        self.assertEqual(self.checks(), [
            "some mixes of this quilt cannot be finished: with the patch at row 1, column 1 as the "
            "spare, no two patches left on the board are alike; repeat a patch"])
        self.assertFalse(self.element("play").is_enabled())
        self.assertFalse(self.element("share").is_enabled())
        self.new_quilt()
        for points, sentence in [("1000", "points 1000 are outside 0-999"),
                                 ("-3", "points -3 are outside 0-999"),
                                 ("ten", "'ten' is not a number"),
                                 ("2.5", "'2.5' is not a whole number"),
                                 ("5 5", "the line holds 146 numbers, 1 too many: a quilt is 145 "
                                         "numbers, its points and 144 colours")]:
            with self.subTest(points=points):
                self.set_field("points", points)
                self.assertEqual(self.checks(), [sentence])
                self.assertFalse(self.element("play").is_enabled())
        self.set_field("points", "999")
        self.assertEqual(self.checks()[0], "the game can play this quilt from every mix")


class StudioLinkTest(StudioTest):
    def test_a_shared_link_opens_the_same_quilt_and_name_in_a_fresh_browser(self):
        quilt = patterned_quilt()
        self.studio_with_quilt(quilt, 321, "Grandma's \"star\" \u2605")
        self.element("share").click()
        link = self.element("share-link").get_attribute("value")
        self.assertTrue(link.startswith(self.server.url + "#q="), link)
        self.assertLess(len(link) - len(self.server.url), 140)

        fresh = start_browser()  # a profile of its own: nothing of this one's storage
        try:
            other = Page(fresh, self.server)
            fresh.get(link)
            other.wait_until(lambda: other.script(STUDIO_OPEN_JS), what="the studio to open the link")
            self.assertEqual(self.cells(other), quilt)
            self.assertEqual(self.element("name", fresh).get_attribute("value"), "Grandma's \"star\" \u2605")
            self.assertEqual(self.element("points", fresh).get_attribute("value"), "321")
            self.assertEqual(self.element("link-text", fresh).text,
                             "A quilt shared with you: Grandma's \"star\" \u2605")
            self.assertTrue(self.element("play-shared", fresh).is_displayed())
            self.assertEqual(self.element("play-shared", fresh).text, "Play this quilt")
            # Opened again, the quilt is chosen again, not kept twice.
            # The player's reload, waited for on the new page: a driver whose reload
            # returns at once would otherwise still see the old one.
            other.script("window.tesselorOldPage_ = true")
            fresh.reload_page()
            other.wait_until(lambda: not other.script("return window.tesselorOldPage_ === true") and
                             other.script(STUDIO_OPEN_JS), what="the studio to open again")
            self.assertEqual(other.script("return TesselorStudioView.view.shelf.quilts.length"), 2)
            # A second link pasted into the same tab changes only the fragment.
            self.set_field("name", "Second")
            self.element("share").click()
            second = self.element("share-link").get_attribute("value")
            other.script("location.hash = arguments[0]", second[second.index("#"):])
            other.wait_until(lambda: self.element("link-text", fresh).text ==
                             "A quilt shared with you: Second", what="the second link")
            self.assertEqual(self.cells(other), quilt)
        finally:
            fresh.quit()

    def test_a_damaged_or_hostile_link_is_refused_and_nothing_of_it_kept(self):
        self.studio_with_quilt(patterned_quilt(), 55, "Sound")
        self.element("share").click()
        good = self.element("share-link").get_attribute("value")
        fragment = good[good.index("#"):]
        flipped = fragment[:20] + ("A" if fragment[20] != "A" else "B") + fragment[21:]
        cases = [
            (flipped, "This link cannot be opened: this link is damaged: a character of it was "
                      "changed or lost on the way"),
            (fragment[:-7], "This link cannot be opened: this link is damaged: it was cut short or a "
                            "character of it was lost"),
            ("#q=<img src=x onerror=alert(1)>", "This link cannot be opened: this link is damaged: it "
                                               "holds a character that quilt links never use"),
            ("#q=" + "A" * 5000, "This link cannot be opened: this link is too long to be a quilt link"),
        ]
        for link, sentence in cases:
            with self.subTest(link=link[:40]):
                self.page.forget_storage()
                self.driver.get(self.server.url + link)
                self.page.wait_until(lambda: self.page.script(STUDIO_OPEN_JS), what="the studio")
                self.page.wait_until(lambda: self.element("link-text").text, what="the sentence")
                self.assertEqual(self.element("link-text").text, sentence)
                self.assertFalse(self.element("play-shared").is_displayed())
                self.assertEqual(self.page.script("return TesselorStudioView.view.shelf.quilts.length"), 1)
                self.assertEqual(self.cells(), [GREY] * 144)
                self.assertEqual(self.page.script("return document.images.length"), 1)  # no <img> let in


@only_in("chromium", why="the download is let through by Chromium's DevTools")
class StudioFilesTest(StudioTest):
    def setUp(self):
        super().setUp()
        self.downloads = tempfile.mkdtemp(prefix="tesselor-studio-")
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})

    def tearDown(self):
        shutil.rmtree(self.downloads, ignore_errors=True)
        super().tearDown()

    def exported(self):
        path = os.path.join(self.downloads, "TESLR.DAT")
        self.page.wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                             what="the download")
        time.sleep(0.2)
        with open(path, "rb") as f:
            return path, f.read()

    def test_export_writes_a_file_the_checker_passes_and_the_terminal_game_plays(self):
        quilt = patterned_quilt()
        self.studio_with_quilt(quilt, 123, "Mine")
        self.element("export").click()
        path, data = self.exported()
        lines = data.split(b"\r\n")
        self.assertEqual(len(lines), 51)
        self.assertEqual(lines[-1], b"")
        # The shelf's quilts first (the first visit's grey quilt, then this one),
        # then shipped quilts from the first on.
        self.assertEqual(lines[1], ("123 " + " ".join(map(str, quilt))).encode())
        self.assertEqual([l.decode() for l in lines[2:50]], shipped_lines()[:48])
        checked = subprocess.run([CHECKER, path], capture_output=True, text=True)
        self.assertEqual((checked.returncode, checked.stdout), (0, path + ": good, 50 quilts the game can play\n"))
        self.assertEqual(terminal_target(path, quilt_number=2), [quilt[r * 12:(r + 1) * 12] for r in range(12)])

    def test_import_of_the_shipped_file_puts_its_quilts_on_the_shelf(self):
        self.page.open()
        self.open_studio()
        self.element("import-file").send_keys(os.path.join(WEB_DIR, "TESLR.DAT"))
        self.page.wait_until(lambda: self.page.script(
            "return TesselorStudioView.view.shelf.quilts.length") == 51, what="the import")
        first = [int(n) for n in shipped_lines()[0].split()]
        self.assertEqual(self.cells(), first[1:])
        self.assertEqual(self.element("points").get_attribute("value"), str(first[0]))
        self.assertEqual(self.element("message").text, "Imported quilts: 50")
        self.assertEqual(self.checks()[0], "the game can play this quilt from every mix")

    def test_a_picture_makes_the_same_quilt_as_tesselor_quilts(self):
        self.page.open()
        self.open_studio()
        for picture in (FIXTURE, TURNED_PHOTO):
            with self.subTest(picture=os.path.basename(picture)):
                self.new_quilt()
                self.element("picture-file").send_keys(picture)
                self.page.wait_until(lambda: self.cells() != [GREY] * 144, what="the picture's quilt")
                self.assertTrue(self.element("picture-box").is_displayed())
                made = subprocess.run([CHECKER, "--from-picture", picture], capture_output=True, text=True)
                numbers = [int(n) for n in made.stdout.split()]
                self.assertEqual(self.cells(), numbers[1:])
                self.assertEqual(self.element("points").get_attribute("value"), str(numbers[0]))
                # Undo takes the picture back off the grid.
                self.element("undo").click()
                self.assertEqual(self.cells(), [GREY] * 144)
        # The photo as the camera saw it: yellow at the top left, not blue.
        self.assertEqual(numbers[1], 14)

    def test_a_file_that_is_no_picture_is_refused_in_a_sentence(self):
        self.page.open()
        self.open_studio()
        self.element("picture-file").send_keys(os.path.join(WEB_DIR, "TESLR.txt"))
        self.page.wait_until(lambda: self.element("message").text, what="the sentence")
        self.assertEqual(self.element("message").text,
                         "the file is not a PNG, JPEG or WebP picture the browser can read")
        self.assertEqual(self.cells(), [GREY] * 144)


class StudioPlayTest(StudioTest):
    # A file of a game folder, /tesselor/NAME or /tesselor-FOLDER/NAME, as the
    # page's storage holds it (the shipped series' folder is "shipped").
    READ_JS = ("const [, folder, name] = arguments[0].match(/^\\/tesselor(?:-([^/]+))?\\/(.+)$/);"
               " const text = localStorage.getItem('tesselor/' + (folder || 'shipped') + '/' + name);"
               " return text === null ? null : Array.from(text, (c) => c.charCodeAt(0));")

    def target(self):
        return self.page.read().grid(TARGET_TOP, TARGET_LEFT)

    def test_play_it_plays_the_quilt_in_a_folder_of_its_own(self):
        quilt = patterned_quilt()
        self.start_play()  # the shipped series, quilt 1 in play
        shipped_target = self.target()
        self.open_studio()
        self.page.script("const v = TesselorStudioView.view; v.shelf.add({name: 'Mine',"
                         " points: '77', cells: arguments[0]}); v.showShelf();", quilt)
        self.element("play").click()
        self.page.wait_until(lambda: self.page.script("return TesselorPage.running && "
                                                      "TesselorPage.folder.name === 'studio'"),
                             what="the studio's game")
        self.assertFalse(self.element("grid", self.driver).is_displayed(), "the studio makes way")
        saved = self.page.script(self.READ_JS, "/tesselor/TESLR.PPT")
        self.assertIsNotNone(saved, "the shipped game was saved as it ended")
        self.page.wait_for_text(24, "Press any key to continue")
        self.page.press("x")
        self.page.wait_for_text(1, "QUILT #")
        self.assertEqual(self.target(), [quilt[r * 12:(r + 1) * 12] for r in range(12)])
        self.assertIn("77", self.page.read().text(1))
        self.page.press("\ue015", "\ue014", "q")
        self.page.wait_until(lambda: self.page.script(self.READ_JS, "/tesselor-studio/TESLR.PPT"),
                             what="the studio game's save")
        self.assertEqual(self.page.script(self.READ_JS, "/tesselor/TESLR.PPT"), saved)
        # The next visit resumes the shipped series where it was left.
        self.page.open()
        self.page.wait_for_text(24, "Press any key to continue")
        self.page.press("x")
        self.page.wait_for_text(1, "QUILT #")
        self.assertEqual(self.target(), shipped_target)

    def test_play_this_quilt_plays_a_shared_link(self):
        quilt = patterned_quilt()
        self.studio_with_quilt(quilt, 88, "Linked")
        self.element("share").click()
        link = self.element("share-link").get_attribute("value")
        self.page.forget_storage()
        self.driver.get(link)
        self.page.wait_until(lambda: self.page.script(STUDIO_OPEN_JS), what="the studio")
        self.page.wait_until(lambda: self.element("play-shared").is_displayed(), what="Play this quilt")
        self.element("play-shared").click()
        self.page.wait_until(lambda: self.page.script("return TesselorPage.running && "
                                                      "TesselorPage.folder.name === 'studio'"),
                             what="the studio's game")
        self.page.wait_for_text(24, "Press any key to continue")
        self.page.press("x")
        self.page.wait_for_text(1, "QUILT #")
        self.assertEqual(self.target(), [quilt[r * 12:(r + 1) * 12] for r in range(12)])


class StudioCostTest(StudioTest):
    def test_the_game_alone_fetches_nothing_of_the_studio(self):
        self.page.open()
        self.page.wait_idle()
        fetched = self.page.script("return performance.getEntriesByType('resource')"
                                   ".map(e => e.name.split('/').pop())")
        self.assertEqual([name for name in fetched if "studio" in name], [])
        # Nor does the service worker keep any of it for the game alone.
        kept = self.page.wait_until(lambda: self.page.script(
            "return navigator.serviceWorker.ready.then(() => caches.keys())"
            ".then(names => names.length ? caches.open(names[0]).then(c => c.keys()) : null)"
            ".then(requests => requests && requests.length ? requests.map(r => r.url) : null)"),
            what="the service worker's copy")
        self.assertIn(self.server.url + "tesselor.wasm", kept)
        self.assertEqual([url for url in kept if "studio" in url], [])
        self.open_studio()
        fetched = self.page.script("return performance.getEntriesByType('resource')"
                                   ".map(e => e.name.split('/').pop())")
        self.assertIn("studio.wasm", fetched)


class StudioOfflineTest(StudioTest):
    def test_the_studio_opens_offline_once_it_has_been_opened(self):
        self.start_at_title()
        self.page.wait_until(lambda: self.page.script(
            "return navigator.serviceWorker.controller !== null || "
            "(navigator.serviceWorker.ready.then(() => location.reload()), false)"),
            what="the service worker to take the page")
        self.open_studio()
        self.page.wait_until(lambda: self.page.script(
            "return caches.keys().then(names => caches.open(names[0]))"
            ".then(cache => cache.match('studio.wasm')).then(hit => Boolean(hit))"),
            what="the studio to be kept")
        with self.page.offline():
            self.page.reload()
            self.open_studio()
            self.assertEqual(self.checks()[0], "the game can play this quilt from every mix")


class StudioPhoneTest(unittest.TestCase):
    def test_a_finger_paints_and_the_studio_fits_the_phone(self):
        server = HttpServer()
        driver = start_browser(phone=True)
        try:
            page = Page(driver, server)
            page.forget_storage()
            page.open()
            driver.find_element(By.ID, "make").click()
            page.wait_until(lambda: page.script(STUDIO_OPEN_JS), what="the studio to open")
            self.assertLessEqual(page.script("return document.getElementById('studio').scrollWidth"),
                                 page.script("return window.innerWidth"))
            cell = driver.find_elements(By.CLASS_NAME, "studio-cell")[at(4, 4)]
            driver.find_element(By.CSS_SELECTOR, ".studio-swatch[data-colour='2']").click()
            box = page.script("const r = arguments[0].getBoundingClientRect(); return [r.x, r.y, r.width];", cell)
            x, y = box[0] + box[2] / 2, box[1] + box[2] / 2
            driver.swipe(x, y, x, y)
            cells = page.script(CELLS_JS)
            self.assertEqual({i for i, c in enumerate(cells) if c == 2}, {at(4, 4)})
        finally:
            driver.quit()
            server.close()


def terminal_target(data_file, quilt_number):
    """The target of a quilt as the terminal game shows it, read from tmux."""
    folder = tempfile.mkdtemp(prefix="tesselor-studio-game-")
    session = "tesselor-studio-%d" % os.getpid()
    try:
        shutil.copy(data_file, os.path.join(folder, "TESLR.DAT"))
        env = "cd '%s' && HOME='%s' XDG_DATA_HOME='%s' TERM=xterm-256color SDL_AUDIODRIVER=dummy exec '%s'" % (
            folder, folder, folder, GAME)
        subprocess.run(["tmux", "new-session", "-d", "-s", session, "-x", "80", "-y", "25", env], check=True)
        wait_for_pane(session, "Press any key")
        subprocess.run(["tmux", "send-keys", "-t", session, "x"], check=True)
        wait_for_pane(session, "QUILT #")
        for _ in range(quilt_number - 1):
            subprocess.run(["tmux", "send-keys", "-t", session, ">"], check=True)
            time.sleep(0.5)
            subprocess.run(["tmux", "send-keys", "-t", session, "Enter"], check=True)
        wait_for_pane(session, "QUILT # %d" % quilt_number)
        time.sleep(1)
        return pane_target(session)
    finally:
        subprocess.run(["tmux", "kill-session", "-t", session], capture_output=True)
        shutil.rmtree(folder, ignore_errors=True)


def wait_for_pane(session, text, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pane = subprocess.run(["tmux", "capture-pane", "-p", "-t", session], capture_output=True, text=True).stdout
        if text.replace(" ", "") in pane.replace(" ", ""):  # 80 columns: each cell two wide
            return pane
        time.sleep(0.1)
    raise AssertionError("the terminal game never showed %r:\n%s" % (text, pane))


# The terminal game's 256-colour entries for the 16 PC colours (hosts/terminal/palette.h).
PC_OF_256 = {16: 0, 19: 1, 34: 2, 37: 3, 124: 4, 127: 5, 130: 6, 248: 7, 240: 8, 63: 9, 83: 10, 87: 11,
             203: 12, 207: 13, 227: 14, 231: 15}
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def backgrounds(line):
    """The 256-colour background of each column of a captured line (None: the default)."""
    columns, background, at = [], None, 0
    while at < len(line):
        sgr = SGR.match(line, at)
        if sgr:
            params = [int(p) if p else 0 for p in sgr.group(1).split(";")]
            i = 0
            while i < len(params):
                if params[i] == 48 and i + 2 < len(params) and params[i + 1] == 5:
                    background, i = params[i + 2], i + 3
                    continue
                if params[i] in (0, 49):
                    background = None
                i += 1 if params[i] not in (38,) else 3
            at = sgr.end()
        else:
            columns.append(background)
            at += 1
    return columns


def pane_target(session):
    """The target's 12 x 12 colours: at 80 columns each model cell is two columns."""
    pane = subprocess.run(["tmux", "capture-pane", "-p", "-e", "-t", session],
                          capture_output=True, text=True).stdout.split("\n")
    target = []
    for r in range(12):
        line = backgrounds(pane[TARGET_TOP - 1 + r])
        target.append([PC_OF_256.get(line[(TARGET_LEFT - 1 + c) * 2]) for c in range(12)])
    return target


if __name__ == "__main__":
    unittest.main()

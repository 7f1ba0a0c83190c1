"""What the page keeps of a game: saves at reload, refused writes, a hidden page,
and the player's own quilt files (two and three tabs: test_web_tabs.py)."""
import os
import random
import tempfile
import threading
import unittest

from test_web_game import BOARD_LEFT, BOARD_TOP, TITLE_PROMPT, WebGameTest, first_quilt
from web_page import (ARROWS, WEB_DIR, HttpServer, Page, saved_board, start_browser,
                      stored_save_numbers)

# Reloads after a move, spread over browsers side by side.
RELOADS = int(os.environ.get("TESSELOR_RELOADS", "100"))
RELOAD_BROWSERS = 10
MOVES = "URDL"

# Ways the storage can refuse a write, and what the exit screen then names.
QUOTA_REFUSAL = """Storage.prototype.setItem = function () {
  throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };"""
BLOCKED_STORAGE = """Object.defineProperty(window, "localStorage", {
  get() { throw new DOMException("The operation is insecure.", "SecurityError"); } });"""
BROKEN_STORAGE = """Storage.prototype.setItem = function () { throw new TypeError("broken"); };"""


ENTER = "\ue007"

# Holds the program in the sleeps it takes while MATCH! is on the screen (its
# tones), until window.releaseSleeps_() lets them end.
HOLD_MATCH_SLEEPS_JS = """
const life = TesselorPage.life;
const sleep = life.sleep;
let held = true;
window.sleepHeld_ = false;
life.sleep = function (milliseconds, wakeUp) {
  if (!held || this.leaving || this.keepRequested ||
      !TesselorPage.screen.rowText(3).includes("MATCH!")) return sleep.call(this, milliseconds, wakeUp);
  this.sleeper = wakeUp;
  window.sleepHeld_ = true;
};
window.releaseSleeps_ = () => { held = false; life.wake(0); };
"""

# The page dropped by the browser while hidden: it goes without its closing save.
DROPPED_WHILE_HIDDEN_JS = """
removeEventListener("pagehide", onClosing);
removeEventListener("beforeunload", onClosing);
"""


def board_of(page):
    return page.read().grid(BOARD_TOP, BOARD_LEFT)


def shipped_quilt(number):
    """Quilt `number` of the shipped TESLR.DAT: its points and its target's rows."""
    with open(os.path.join(WEB_DIR, "TESLR.DAT"), newline="") as f:
        line = f.read().splitlines()[number - 1]
    numbers = [int(n) for n in line.replace(",", " ").split()]
    return numbers[0], [numbers[1 + 12 * r:13 + 12 * r] for r in range(12)]


def one_slide_from_done(number, total):
    """A save of shipped quilt `number` that one slide of the open patch to the right
    finishes: its top-left patch one place to the right, the hole in its place."""
    points, target = shipped_quilt(number)
    board = [row[:] for row in target]
    for r in (0, 1):
        for c in (0, 1):
            board[r][c + 2] = target[r][c]
            board[r][c] = 0
    spare = [target[0][2], target[0][3], target[1][2], target[1][3]]
    lines = [[number, points, total], sum(target, []), sum(board, []), [1, 1] + spare]
    return "".join("  ".join(map(str, line)) + "\r\n" for line in lines)


def to_play(page):
    """From a page just opened to the play screen, waiting for a key."""
    page.wait_for_text(24, TITLE_PROMPT)
    page.wait_idle()
    page.press("x")
    page.wait_for_text(1, "QUILT #")
    page.wait_idle()


def open_row(page):
    board = board_of(page)
    return next((r, c) for r in range(0, 12, 2) for c in range(0, 12, 2)
                if board[r][c] == 0 and board[r + 1][c + 1] == 0)


def legal_move(page, rng):
    """A move that slides a patch (not a bump at the edge)."""
    r, c = open_row(page)
    moves = [m for m, ok in (("U", r > 0), ("D", r < 10), ("L", c > 0), ("R", c < 10)) if ok]
    return rng.choice(moves)


class ReloadTest(unittest.TestCase):
    def reload_loop(self, server, count, seed, failures):
        rng = random.Random(seed)
        driver = start_browser()
        try:
            page = Page(driver, server.url)
            page.forget_storage()
            page.open()
            for i in range(count):
                to_play(page)
                page.move(legal_move(page, rng))  # once idle, its second frame is drawn
                board = board_of(page)
                delay = rng.uniform(0, 1.5)
                threading.Event().wait(delay)  # the player lingers, or not
                page.reload()
                numbers = stored_save_numbers(page.stored())
                if numbers is None or saved_board(numbers) != board:
                    failures.append("browser %d, reload %d after %.2f s: %s" % (
                        seed, i, delay, "no save" if numbers is None else "an older board"))
        except Exception as error:  # reported with the rest, not lost in a thread
            failures.append("browser %d: %r" % (seed, error))
        finally:
            driver.quit()

    def test_every_reload_after_a_move_keeps_that_move(self):
        server = HttpServer()
        failures = []
        counts = [RELOADS // RELOAD_BROWSERS + (k < RELOADS % RELOAD_BROWSERS)
                  for k in range(RELOAD_BROWSERS)]
        threads = [threading.Thread(target=self.reload_loop, args=(server, n, k, failures))
                   for k, n in enumerate(counts)]
        try:
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
        finally:
            server.close()
        self.assertEqual(failures, [])


class StorageTest(WebGameTest):
    def test_a_refused_write_says_not_saved_with_the_failure_and_the_page_goes_on(self):
        for script, failure in [(QUOTA_REFUSAL, "Disk full"), (BLOCKED_STORAGE, "Permission denied"),
                                (BROKEN_STORAGE, "Path/File access error")]:
            with self.subTest(failure=failure):
                self.page.clear_injections()
                self.page.forget_storage()
                self.page.inject(script)
                self.start_play()
                self.page.move("U")
                self.page.press("q")
                screen = self.page.wait_for_text(5, "Game NOT saved:")
                self.assertIn(failure, screen.text(5) + screen.text(6))
                self.page.press("x", wait=False)
                self.page.wait_until(lambda: self.page.script(
                    "return !document.getElementById('again').hidden"), what="Play again")

    def test_a_save_keeps_the_folders_other_files_and_the_earlier_pages_save_is_taken(self):
        # A save an earlier version of the page kept in IndexedDB, and a file of the folder.
        self.start_play()
        self.page.move("UU")
        self.page.press("q")
        self.page.wait_for_text(5, "Your game has been saved..")
        old_save = self.page.stored()
        self.page.forget_storage()
        self.page.open()
        # The page looks for an earlier page's save beside its game, and marks
        # that it has looked; a mark set after the clear below would skip it.
        self.page.wait_until(lambda: self.page.script(
            "return localStorage.getItem('tesselor:imported') !== null"),
            what="the page to look for an earlier page's save")
        self.page.script("""
          localStorage.clear();
          localStorage.setItem('tesselor/shipped/TESLR.BAD', 'kept');
          const open = indexedDB.open('/tesselor', 21);
          open.onupgradeneeded = () => open.result.createObjectStore('FILE_DATA');
          open.onsuccess = () => {
            const bytes = new Uint8Array(Array.from(arguments[0], (c) => c.charCodeAt(0)));
            const t = open.result.transaction('FILE_DATA', 'readwrite');
            t.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33206, contents: bytes},
                                           '/tesselor/TESLR.PPT');
            t.oncomplete = () => { open.result.close(); window.oldSaveWritten = true; };
          };""", old_save)
        self.page.wait_until(lambda: self.page.script("return window.oldSaveWritten === true"))
        self.page.reload()
        to_play(self.page)
        self.assertEqual(saved_board(stored_save_numbers(old_save)), board_of(self.page))
        self.page.move("R")
        self.page.press("q")
        self.page.wait_for_text(5, "Your game has been saved..")
        self.assertEqual(self.page.stored("TESLR.BAD"), "kept")
        self.assertNotEqual(self.page.stored(), old_save)


class HiddenTest(WebGameTest):
    def test_hidden_keeps_the_quilt_and_shown_plays_on_from_the_same_screen(self):
        self.start_play()
        self.page.move("U")
        board = board_of(self.page)
        self.page.set_hidden(True)
        self.assertEqual(saved_board(stored_save_numbers(self.page.stored())), board)
        self.assertTrue(self.page.script("return TesselorPage.running"))
        self.page.set_hidden(False)
        self.page.wait_idle()
        self.assertIn("QUILT # 1", self.page.read().text(1))
        self.page.move("R")
        self.assertNotEqual(board_of(self.page), board)
        # A page that is hidden and then closed keeps the last move too.
        self.page.set_hidden(True)
        moved = board_of(self.page)
        self.page.reload()
        to_play(self.page)
        self.assertEqual(board_of(self.page), moved)

    def test_hidden_at_the_title_keeps_nothing_and_waits_on(self):
        self.start_at_title()
        self.page.set_hidden(True)
        self.page.set_hidden(False)
        self.assertIsNone(self.page.stored())
        self.page.wait_idle()
        self.assertIn(TITLE_PROMPT, self.page.read().text(24))
        self.page.press("x")
        self.page.wait_for_text(1, "QUILT # 1")


class HiddenScreensTest(WebGameTest):
    """Every screen hidden and shown again: what is stored at the hiding is what a
    hang-up there would keep, and the game stays on the screen it was on."""

    def start_with_save(self, text):
        self.driver.get(self.server.url + "_/blank")
        self.page.script("localStorage.setItem(arguments[0], arguments[1])",
                         "tesselor/shipped/TESLR.PPT", text)
        self.start_play()
        self.page.wait_idle()

    def finished(self, number, total, *keys):
        """Quilt `number` resumed one slide from done, slid home, then `keys`."""
        self.start_with_save(one_slide_from_done(number, total))
        self.page.move("R")
        self.page.wait_for_text(3, "MATCH!")
        if keys:
            self.page.press(*keys)

    def seen(self):
        columns = self.page.columns()
        screen = self.page.read(columns)
        grids = [screen.grid(7, 6), screen.grid(BOARD_TOP, BOARD_LEFT)] if columns == 40 else []
        return columns, screen.rows, grids

    def hide_and_show(self, held=False):
        """What was stored before and at the hiding; the screen is checked unchanged."""
        before, stored = self.seen(), self.page.stored()
        running = self.page.script("return TesselorPage.running")
        self.page.set_hidden(True)
        kept = self.page.stored()
        self.assertEqual(self.page.script("return TesselorPage.running"), running)
        self.page.set_hidden(False)
        if running and not held:
            self.page.wait_idle()
        self.assertEqual(self.seen(), before, "shown again on the same screen")
        return stored, kept

    def plays_on_to(self, kept, *keys):
        """The keys go on to the next quilt: the one kept, which a page dropped while
        hidden resumes at its next start."""
        numbers = stored_save_numbers(kept)
        self.page.press(*keys)
        self.page.wait_for_text(1, "QUILT # %d " % numbers[0])
        self.page.wait_idle()
        self.assertEqual(board_of(self.page), saved_board(numbers))
        self.assertEqual(self.page.stored(), kept)
        self.page.script(DROPPED_WHILE_HIDDEN_JS)
        self.page.reload()
        to_play(self.page)
        status = self.page.read().text(1)
        self.assertIn("QUILT # %d " % numbers[0], status)
        self.assertTrue(status.endswith(" %d" % numbers[2]), status)
        self.assertEqual(board_of(self.page), saved_board(numbers))

    def assert_kept(self, kept, quilt, total):
        numbers = stored_save_numbers(kept)
        points, target = shipped_quilt(quilt)
        self.assertEqual(numbers[:3], [quilt, points, total])
        self.assertEqual(numbers[3:147], sum(target, []))
        self.assertEqual(numbers[291:293], [11, 1], "a new quilt's open patch")

    def match_held_in_its_tones(self):
        self.start_with_save(one_slide_from_done(20, 130))
        self.page.script(HOLD_MATCH_SLEEPS_JS)
        self.page.press(ARROWS["R"], wait=False)
        self.page.wait_until(lambda: self.page.script("return window.sleepHeld_"),
                             what="MATCH! and its tones")

    def hidden_after_a_quilt(self, rows):
        """Each row: its screen, how it is reached, the quilt and total kept, the keys
        from there to that quilt; `held` rows are in the tones, not waiting for a key."""
        for name, reach, (quilt, total), keys, held in rows:
            with self.subTest(screen=name):
                self.page.clear_injections()
                self.page.forget_storage()
                reach()
                if not held:
                    self.page.wait_idle()
                _, kept = self.hide_and_show(held)
                self.assert_kept(kept, quilt, total)
                if held:
                    self.page.script("window.releaseSleeps_()")
                    self.page.wait_idle()
                self.plays_on_to(kept, *keys)

    def test_hidden_after_a_quilt_keeps_the_next_with_the_points_and_play_goes_on(self):
        p20 = shipped_quilt(20)[0]
        self.hidden_after_a_quilt([
            ("NO MATCH, its Enter prompt", lambda: (self.start_play(), self.page.press(">")),
             (2, 0), [ENTER], False),
            ("MATCH!, its tones sounding", self.match_held_in_its_tones,
             (21, 130 + p20), [ENTER], True),
            ("MATCH!, its Enter prompt", lambda: self.finished(20, 130),
             (21, 130 + p20), [ENTER], False),
        ])

    def test_hidden_after_the_last_quilt_keeps_quilt_one_with_the_points(self):
        p50 = shipped_quilt(50)[0]
        self.hidden_after_a_quilt([
            ("the Enter prompt after quilt 50", lambda: self.finished(50, 130),
             (1, 130 + p50), [ENTER, "x"], False),
            ("the congratulations screen", lambda: self.finished(50, 130, ENTER),
             (1, 130 + p50), ["x"], False),
        ])

    def test_hidden_at_the_exit_box_or_the_data_file_screen_keeps_the_save_as_it_was(self):
        # The exit box: Q has saved; its key still ends the game.
        self.start_play()
        self.page.move("U")
        self.page.press("q")
        self.page.wait_for_text(5, "Your game has been saved..")
        stored, kept = self.hide_and_show()
        self.assertIsNotNone(stored)
        self.assertEqual(kept, stored)
        self.page.press("x", wait=False)
        self.page.wait_until(lambda: self.page.script(
            "return !TesselorPage.running && !document.getElementById('again').hidden"),
            what="Play again")
        # The data-file screen: the game has ended there; a key starts a new one.
        self.page.forget_storage()
        self.start_at_title()
        with tempfile.NamedTemporaryFile("w", suffix=".DAT", delete=False) as f:
            f.write("no quilts here\r\n")
        self.addCleanup(os.unlink, f.name)
        self.page.script("document.getElementById('datafile').hidden = false")
        self.driver.find_element("id", "datafile").send_keys(f.name)
        self.page.wait_until(lambda: self.page.script(
            "return TesselorPage.running && TesselorPage.choice.folder !== 'shipped'"))
        self.page.wait_for_text(24, TITLE_PROMPT)
        self.page.wait_idle()
        self.page.press("x", wait=False)
        self.page.wait_until(lambda: self.page.script(
            "return !document.getElementById('again').hidden"), what="Play again")
        self.assertEqual(self.hide_and_show(), (None, None))
        self.assertEqual(self.page.read(80).text(10)[4:28], "TESLR.DAT FILE NOT FOUND")
        self.page.press("x", wait=False)
        self.page.wait_for_text(24, TITLE_PROMPT)


class OwnFilesTest(WebGameTest):
    def own_file(self, text):
        f = tempfile.NamedTemporaryFile("w", suffix=".DAT", delete=False, newline="")
        f.write(text)
        f.close()
        self.addCleanup(os.unlink, f.name)
        return f.name

    def load(self, path):
        self.page.script("document.getElementById('datafile').hidden = false")
        self.driver.find_element("id", "datafile").send_keys(path)
        self.page.wait_until(lambda: self.page.script(
            "return TesselorPage.running && TesselorPage.choice.folder !== 'shipped'"))

    def test_an_own_file_plays_from_its_quilt_one_in_its_own_folder_and_is_remembered(self):
        with open(os.path.join(WEB_DIR, "TESLR.DAT"), newline="") as f:
            lines = f.read().splitlines(True)
        second_target = [int(n) for n in lines[1].replace(",", " ").split()][1:]
        self.start_play()
        self.page.move("U")
        self.page.set_hidden(True)  # keeps the shipped quilt in play
        self.page.set_hidden(False)
        shipped = self.page.stored()
        shipped_board = board_of(self.page)
        self.load(self.own_file("".join(lines[1:])))  # its quilt 1 is the shipped quilt 2
        to_play(self.page)
        screen = self.page.read()
        self.assertIn("QUILT # 1", screen.text(1))
        target = sum(screen.grid(7, 6), [])
        self.assertEqual(target, second_target)
        self.page.move("R")
        own_board = board_of(self.page)
        self.page.reload()
        to_play(self.page)
        self.assertEqual(sum(self.page.read().grid(7, 6), []), second_target)
        self.assertEqual(board_of(self.page), own_board)
        self.assertEqual(self.page.stored(), shipped, "the shipped series' save is untouched")
        # The list offers both; the shipped series resumes its own quilt.
        options = self.page.script(
            "return Array.from(document.getElementById('games').options, o => o.text)")
        self.assertEqual(len(options), 2)
        self.page.script("const s = document.getElementById('games'); s.value = 'shipped';"
                         "s.dispatchEvent(new Event('change'));")
        self.page.wait_until(lambda: self.page.script(
            "return TesselorPage.running && TesselorPage.choice.folder === 'shipped'"))
        to_play(self.page)
        self.assertEqual(board_of(self.page), shipped_board)

    def test_a_bad_file_shows_its_screen_once_then_the_shipped_quilts_come_back(self):
        self.start_at_title()
        self.load(self.own_file("no quilts here\r\n"))
        self.page.wait_for_text(24, TITLE_PROMPT)
        self.page.wait_idle()
        self.page.press("x", wait=False)
        self.page.wait_until(lambda: self.page.script(
            "return !document.getElementById('again').hidden"), what="Play again")
        self.assertEqual(self.page.read(80).text(10)[4:28], "TESLR.DAT FILE NOT FOUND")
        self.page.script("document.getElementById('again').click()")
        to_play(self.page)
        self.assertEqual(self.page.read().grid(7, 6), first_quilt()[1])
        self.assertEqual(self.page.script(
            "return document.getElementById('games').options.length"), 1)


if __name__ == "__main__":
    unittest.main()

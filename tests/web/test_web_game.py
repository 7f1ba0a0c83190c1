"""The browser version played in a real browser (each engine in turn), read from the canvas pixels."""
import os
import struct
import subprocess
import tempfile
import time
import unittest

from web_page import (ROOT, WEB_DIR, AUDIO_RECORDER_SCRIPT, CONSOLE_WATCH_SCRIPT,
                      FAILING_STORAGE_SCRIPT, HELD_AUDIO_START_SCRIPT, REFUSED_AUDIO_SCRIPT,
                      BrowserTest, Page, exact_colour, fixed_clock_script, only_in)

SOLVER = os.environ.get("TESSELOR_SOLVER",
                        os.path.join(ROOT, "build", "release", "tools", "tesselor-solve"))
TICK = 1 / 18.2

# Screen places (1-based model coordinates at 40 columns).
TARGET_TOP, TARGET_LEFT = 7, 6
BOARD_TOP, BOARD_LEFT = 7, 25
SPARE_TOP, SPARE_LEFT = 17, 21
TITLE_PROMPT = "Press any key to continue"


def first_quilt():
    with open(os.path.join(WEB_DIR, "TESLR.DAT"), "rb") as f:
        numbers = [int(n) for n in f.readline().replace(b",", b" ").split()]
    return numbers[0], [numbers[1 + 12 * r:13 + 12 * r] for r in range(12)]


def title_blocks(hours, minutes, seconds, hundredths):
    """The 36 colours the title draws from the time of day's seed."""
    total = ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths
    clock = struct.unpack("<f", struct.pack("<f", total / 100.0))[0]
    bits = struct.unpack("<Q", struct.pack("<d", clock))[0]
    state = (((bits >> 32) & 0xFFFF) ^ ((bits >> 48) & 0xFFFF)) << 8 | (327680 & 0xFF)
    colours = []
    for _ in range(36):
        state = (state * 16598013 + 12820163) & 0xFFFFFF
        colours.append(int(state / 16777216.0 * 15) + 1)
    return colours


class WebGameTest(BrowserTest):
    def setUp(self):
        self.page = Page(self.driver, self.server)
        self.page.forget_storage()

    def tearDown(self):
        self.page.clear_injections()

    def start_at_title(self, clock=(12, 34, 56, 50)):
        self.page.inject(fixed_clock_script(*clock))
        self.page.open()
        self.page.wait_idle()
        return self.page.wait_for_text(24, TITLE_PROMPT)

    def start_play(self):
        self.start_at_title()
        self.page.press("x")
        return self.page.wait_for_text(1, "QUILT #")

    def play_screen(self):
        screen = self.page.read()
        return (screen.grid(BOARD_TOP, BOARD_LEFT),
                [screen.colour(SPARE_TOP + r, SPARE_LEFT + c) for r in (0, 1) for c in (0, 1)])

    def solve_first_quilt(self):
        """Plays quilt 1, at its start, to its match with the solver's moves."""
        points, target = first_quilt()
        board, spare = self.play_screen()
        numbers = [1, points, 0] + sum(target, []) + sum(board, []) + [11, 1] + spare
        with tempfile.NamedTemporaryFile("w", suffix=".PPT", delete=False) as f:
            f.write(" ".join(map(str, numbers)) + "\r\n")
        try:
            moves = subprocess.run([SOLVER, f.name], capture_output=True, text=True,
                                   check=True).stdout.strip()
        finally:
            os.unlink(f.name)
        # The page holds 16 keys typed ahead, as the PC's keyboard does.
        for start in range(0, len(moves), 16):
            self.page.move(moves[start:start + 16])


class TitleTest(WebGameTest):
    def test_title_texts_and_blocks_follow_the_fixed_clock(self):
        for clock in [(12, 34, 56, 50), (0, 0, 0, 0), (23, 59, 59, 990)]:
            with self.subTest(clock=clock):
                self.page.clear_injections()
                screen = self.start_at_title(clock)
                expected = title_blocks(clock[0], clock[1], clock[2], clock[3] // 10)
                for k in range(36):
                    if k // 6 == k % 6:
                        continue  # the diagonal spells the name
                    row, column = 7 + 2 * (k // 6), 14 + 2 * (k % 6)
                    cells = {screen.colour(row + i, column + j) for i in (0, 1) for j in (0, 1)}
                    self.assertEqual(cells, {expected[k]}, "block %d" % k)
                self.assertIn("Read TESLR.DOC for instructions", screen.text(23))

    def test_cells_are_whole_device_pixels_and_blocks_have_no_gaps(self):
        screen = self.start_at_title()
        self.assertEqual(screen.width % 80, 0)
        self.assertEqual(screen.height, screen.width // 80 * 50)
        unit = screen.width // 80
        # Block 0 (two by two cells of one colour): every pixel the same PC colour.
        pixels = self.page.script(
            "const c = document.getElementById('screen').getContext('2d');"
            "return Array.from(c.getImageData(arguments[0], arguments[1], arguments[2],"
            " arguments[3]).data);", 13 * 2 * unit, 6 * 2 * unit, 2 * 2 * unit, 2 * 2 * unit)
        colours = {tuple(pixels[i:i + 3]) for i in range(0, len(pixels), 4)}
        self.assertEqual(len(colours), 1)
        self.assertIsNotNone(exact_colour(colours.pop()))


class PlayTest(WebGameTest):
    def test_quilt_one_play_screen(self):
        screen = self.start_play()
        points, target = first_quilt()
        self.assertIn("QUILT # 1", screen.text(1))
        self.assertIn("POINTS: %d" % points, screen.text(1).replace("  ", " "))
        self.assertEqual(screen.grid(TARGET_TOP, TARGET_LEFT), target)
        board, spare = self.play_screen()
        # The open patch starts bottom left, black; the spare beside the board.
        self.assertEqual([board[r][c] for r in (10, 11) for c in (0, 1)], [0, 0, 0, 0])
        self.assertEqual(sorted(sum(board, []) + spare), sorted(sum(target, []) + [0] * 4))

    def test_moves_in_four_directions_draw_two_frames(self):
        self.start_play()
        self.page.script("""
            window.frames_ = [];
            const screen = TesselorPage.screen, draw = screen.draw.bind(screen);
            screen.draw = (cells) => { draw(cells); window.frames_.push(Array.from(cells)); };""")
        open_row, open_col = 11, 1
        for letter, (dr, dc) in [("U", (-1, 0)), ("R", (0, 1)), ("D", (1, 0)), ("L", (0, -1))]:
            with self.subTest(move=letter):
                before, _ = self.play_screen()
                self.page.script("window.frames_ = [];")
                self.page.move(letter)
                frames = self.page.script("return window.frames_.length")
                after, _ = self.play_screen()
                r, c = open_row - 1, open_col - 1  # 0-based hole
                nr, nc = r + 2 * dr, c + 2 * dc      # the patch that slides in
                for i in (0, 1):
                    for j in (0, 1):
                        self.assertEqual(after[r + i][c + j], before[nr + i][nc + j])
                        self.assertEqual(after[nr + i][nc + j], 0)
                self.assertEqual(frames, 2, "frame 1 after the pause, frame 2 at the wait")
                open_row, open_col = open_row + 2 * dr, open_col + 2 * dc

    def test_bump_sound_switch_skip_and_quit(self):
        self.start_play()
        before = self.play_screen()
        self.page.move("D")  # the open patch starts on the bottom edge
        self.assertEqual(self.play_screen(), before)
        self.page.press("S")
        self.assertEqual(self.page.read().text(2)[31:40], "SOUND OFF")
        self.page.press("s")
        self.assertEqual(self.page.read().text(2)[31:40], " " * 9)
        self.page.press(">")
        self.page.wait_for_text(3, "NO MATCH")
        self.page.press("\ue007")  # Enter
        self.page.wait_for_text(1, "QUILT # 2")
        self.page.wait_idle()
        self.page.press("q")
        screen = self.page.wait_for_text(5, "Your game has been saved..")
        self.assertIn("Press any key to goto DOS...", screen.text(18))
        self.assertEqual(screen.background(10, 10), 3)  # the cyan box
        self.page.press("x", wait=False)
        self.page.wait_until(lambda: self.page.script(
            "return !TesselorPage.running && !document.getElementById('again').hidden"),
            what="Play again")
        self.assertIn("Your game has been saved..", self.page.read().text(5))
        self.page.script("document.getElementById('again').click()")
        self.page.wait_for_text(24, TITLE_PROMPT)
        self.page.press("x")
        self.page.wait_for_text(1, "QUILT # 2")

    def test_escape_and_both_qs_save_and_show_the_exit_screen(self):
        for key in ["\ue00c", "Q", "q"]:  # Escape, Q, q
            with self.subTest(key=key):
                self.page.forget_storage()
                self.start_play()
                self.page.press(key)
                self.page.wait_for_text(5, "Your game has been saved..")
                self.page.clear_injections()

    def test_reload_mid_quilt_resumes_the_quilt_exactly(self):
        self.start_play()
        self.page.move("UURR")
        board, spare = self.play_screen()
        self.page.reload()
        self.page.wait_for_text(24, TITLE_PROMPT)
        self.page.wait_idle()
        self.page.press("x")
        self.page.wait_for_text(1, "QUILT # 1")
        self.page.wait_idle()
        self.assertEqual(self.play_screen(), (board, spare))

    def test_a_second_window_waits_for_the_first_ones_game_and_resumes_its_save(self):
        self.start_play()
        self.page.move("UU")
        board, spare = self.play_screen()
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("window")
        try:
            self.driver.get(self.page.url)
            self.page.wait_until(lambda: self.page.script(
                "return typeof TesselorPage === 'object' && "
                "!document.getElementById('busy').hidden && !TesselorPage.running"),
                what="the second window to say a game is running")
            self.assertEqual(self.page.script("return document.getElementById('busy').textContent"),
                             "A game is already running in another tab or window.")
            self.driver.switch_to.window(first)
            self.assertTrue(self.page.script("return TesselorPage.running"))
            self.page.press("q")
            self.page.wait_for_text(5, "Your game has been saved..")
            self.page.press("x", wait=False)
            self.page.wait_until(lambda: not self.page.script("return TesselorPage.running"))
            second = [h for h in self.driver.window_handles if h != first][0]
            self.driver.switch_to.window(second)
            self.page.wait_until(lambda: self.page.script("return TesselorPage.running"),
                                 what="the second window's game to start")
            self.assertTrue(self.page.script("return document.getElementById('busy').hidden"))
            self.page.wait_for_text(24, TITLE_PROMPT)
            self.page.wait_idle()
            self.page.press("x")
            self.page.wait_for_text(1, "QUILT # 1")
            self.page.wait_idle()
            self.assertEqual(self.play_screen(), (board, spare), "the first window's save")
        finally:
            for handle in self.driver.window_handles:
                if handle != first:
                    self.driver.switch_to.window(handle)
                    self.driver.close()
            self.driver.switch_to.window(first)

    def test_full_quilt_played_to_match_with_the_solver(self):
        self.start_play()
        points = first_quilt()[0]
        self.solve_first_quilt()
        screen = self.page.wait_for_text(3, "MATCH!")
        self.assertNotIn("NO MATCH", screen.text(3))
        self.page.wait_until(lambda: self.page.row_text(1).rstrip().endswith(str(points)),
                             what="the points in the total")


class SoundTest(WebGameTest):
    def recorded(self):
        return self.page.script("return window.recordedTones.filter(t => t.start !== null)")

    def test_tones_are_scheduled_square_waves_and_sound_off_is_silent(self):
        self.page.inject(AUDIO_RECORDER_SCRIPT)
        self.start_play()
        self.page.wait_idle()
        time.sleep(0.5)  # let any tone of the quilt's start end
        count = len(self.recorded())
        self.page.move("D")   # bump: 40 Hz, 2 ticks
        self.page.press("x", "x")  # other keys: 300 Hz, 4 ticks each, one after the other
        # A tone starts once the sleeping audio context has woken for it.
        self.page.wait_until(lambda: len(self.recorded()) >= count + 3, what="three tones")
        tones = self.recorded()[count:]
        self.assertEqual([(t["frequency"], t["type"]) for t in tones],
                         [(40, "square"), (300, "square"), (300, "square")])
        for tone, ticks in zip(tones, [2, 4, 4]):
            self.assertAlmostEqual(tone["stop"] - tone["start"], ticks * TICK, places=3)
        self.assertAlmostEqual(tones[2]["start"], tones[1]["stop"], places=3)
        self.page.press("S")
        self.page.move("D")
        self.page.press("x")
        time.sleep(0.3)
        self.assertEqual(len(self.recorded()), count + 3)

    def test_tones_asked_for_while_the_context_starts_are_played_late_not_lost(self):
        self.page.inject(AUDIO_RECORDER_SCRIPT)
        self.page.inject(HELD_AUDIO_START_SCRIPT)
        self.start_play()  # the first key: the context is made, its start held
        self.page.move("D")  # bump: 40 Hz
        self.page.press("x")  # 300 Hz
        self.assertEqual(self.recorded(), [], "nothing sounds before the context runs")
        self.page.script("window.releaseAudio_()")
        self.page.wait_until(lambda: [t["frequency"] for t in self.recorded()][-2:] == [40, 300],
                             what="the held tones, in their order")
        tones = self.recorded()[-2:]
        self.assertGreaterEqual(tones[1]["start"], tones[0]["stop"] - 1e-3, "one after the other")
        self.assertEqual(self.page.script("return window.resumeCalls_"), 1, "resumed once")

    def test_a_context_that_never_starts_leaves_the_game_playing_and_quiet(self):
        self.page.inject(CONSOLE_WATCH_SCRIPT)
        self.page.inject(REFUSED_AUDIO_SCRIPT)
        self.start_play()
        before, _ = self.play_screen()
        self.page.move("DU")  # a bump, then a move
        self.page.press("x", "x")
        self.assertNotEqual(self.play_screen()[0], before)
        self.assertEqual(self.page.problems(), [])

    def test_the_context_sleeps_between_tones_and_wakes_for_the_next(self):
        self.page.inject(AUDIO_RECORDER_SCRIPT)
        self.start_play()
        state = "return TesselorPage.audio.context.state"
        for _ in range(2):
            self.page.wait_until(lambda: self.page.script(state) == "suspended",
                                 what="the context to sleep")
            count = len(self.recorded())
            self.page.move("D")  # bump
            self.page.wait_until(lambda: len(self.recorded()) == count + 1, what="the bump")
            self.assertEqual(self.recorded()[-1]["frequency"], 40)


@only_in("firefox", why="only Firefox can be started without its sound device here")
class NoSoundDeviceTest(WebGameTest):
    browser_options = {"sound_device": False}

    def test_without_a_sound_device_the_game_plays_and_the_console_stays_clean(self):
        self.page.inject(CONSOLE_WATCH_SCRIPT)
        self.start_play()
        before, _ = self.play_screen()
        self.page.move("DU")
        self.page.press("x", "S", "s")
        self.assertNotEqual(self.play_screen()[0], before)
        self.assertNotEqual(self.page.script("return TesselorPage.audio.context.state"), "running")
        self.assertEqual(self.page.problems(), [])


class FileTest(WebGameTest):
    def test_own_data_file_without_quilts_shows_the_data_file_screen(self):
        self.start_at_title()
        with tempfile.NamedTemporaryFile("w", suffix=".DAT", delete=False) as f:
            f.write("no quilts here\r\n")
        try:
            self.page.script("document.getElementById('datafile').hidden = false")
            self.driver.find_element("id", "datafile").send_keys(f.name)
            # The game in play ends and a new one starts with the player's file.
            self.page.wait_for_text(24, TITLE_PROMPT)
            self.page.wait_idle()
            self.page.press("x", wait=False)
            self.page.wait_until(lambda: self.page.script(
                "return !TesselorPage.running && TesselorPage.screen.columns === 80"),
                what="the game to end")
        finally:
            os.unlink(f.name)
        screen = self.page.read(80)
        self.assertEqual(screen.text(10)[4:28], "TESLR.DAT FILE NOT FOUND")

    def test_a_save_the_storage_refuses_says_not_saved(self):
        self.page.inject(FAILING_STORAGE_SCRIPT)
        self.start_play()
        self.page.move("U")
        self.page.press("q")
        screen = self.page.wait_for_text(5, "Game NOT saved:")
        self.assertNotIn("Your game has been saved", screen.text(5))
        # What the storage refused is not played again: the next game is a new quilt 1.
        self.page.press("x", wait=False)
        self.page.wait_until(lambda: self.page.script(
            "return !document.getElementById('again').hidden"), what="Play again")
        self.page.script("document.getElementById('again').click()")
        self.page.wait_for_text(24, TITLE_PROMPT)
        self.page.wait_idle()
        self.page.press("x")
        screen = self.page.wait_for_text(1, "QUILT # 1")
        self.page.wait_idle()
        board, _ = self.play_screen()
        self.assertEqual([board[r][c] for r in (10, 11) for c in (0, 1)], [0, 0, 0, 0])

if __name__ == "__main__":
    unittest.main()

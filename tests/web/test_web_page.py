"""The page around the game: idle cost, scaling, touch on a phone, offline play."""
import time
import unittest

from test_web_game import BOARD_LEFT, BOARD_TOP, TITLE_PROMPT, WebGameTest
from web_page import BrowserTest, Page

COUNT_WORK_JS = """
window.work_ = {draws: 0, timers: 0, frames: 0};
const screen = TesselorPage.screen, draw = screen.draw.bind(screen);
screen.draw = (cells) => { window.work_.draws++; draw(cells); };
const setTimer = window.setTimeout, setRepeat = window.setInterval, frame = window.requestAnimationFrame;
window.setTimeout = (...a) => { window.work_.timers++; return setTimer(...a); };
window.setInterval = (...a) => { window.work_.timers++; return setRepeat(...a); };
window.requestAnimationFrame = (...a) => { window.work_.frames++; return frame(...a); };
"""


class IdleAndScaleTest(WebGameTest):
    def test_nothing_runs_while_the_game_waits_at_the_play_screen(self):
        self.start_play()
        self.page.script(COUNT_WORK_JS)
        time.sleep(2)
        self.assertEqual(self.page.script("return window.work_"),
                         {"draws": 0, "timers": 0, "frames": 0})
        self.assertIsNone(self.page.script("return TesselorPage.screen.blinkTimer"))

    def test_blink_timer_runs_only_while_a_blinking_cell_is_shown(self):
        self.start_play()
        # A blinking white star on black in the top-left cell, then a blank there.
        blink = 15 << 19 | 1 << 26 | ord("*") << 11
        self.page.script("TesselorPage.screen.draw([arguments[0]])", blink)
        self.assertIsNotNone(self.page.script("return TesselorPage.screen.blinkTimer"))
        seen = set()
        for _ in range(12):
            seen.add(self.page.script("return TesselorPage.screen.blinkVisible"))
            time.sleep(0.1)
        self.assertEqual(seen, {True, False})
        self.page.script("TesselorPage.screen.draw([arguments[0]])", ord(" ") << 11)
        self.assertIsNone(self.page.script("return TesselorPage.screen.blinkTimer"))

    def test_canvas_scales_in_whole_device_pixels_and_stays_centred(self):
        self.start_play()
        for width, height in [(1000, 700), (1600, 1000), (500, 400)]:
            with self.subTest(window=(width, height)):
                self.driver.set_window_size(width, height)
                # The window's new size reaches the page's layout and then its canvas
                # a moment apart: wait for both to have settled.
                self.page.wait_until(lambda: self.page.script(
                    "const c = document.getElementById('screen'), r = c.getBoundingClientRect();"
                    "return r.width <= window.innerWidth &&"
                    " Math.abs(r.width * devicePixelRatio - c.width) < 0.01"))
                box = self.page.script(
                    "const r = document.getElementById('screen').getBoundingClientRect();"
                    "return [r.left, r.width, window.innerWidth, devicePixelRatio];")
                left, shown, inner, ratio = box
                screen = self.page.read()
                self.assertEqual(screen.width % 80, 0)
                self.assertAlmostEqual(shown * ratio, screen.width, places=3)
                self.assertLessEqual(abs(left * 2 + shown - inner), 2)
                # The board still reads the same at every size.
                self.assertIsNotNone(screen.colour(BOARD_TOP, BOARD_LEFT))
        self.driver.set_window_size(1000, 700)


class PhoneTest(BrowserTest):
    browser_options = {"phone": True}

    def swipe(self, dx, dy):
        x, y = self.page.script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.left + r.width * 0.75, r.top + r.height * 0.5];")
        self.driver.swipe(x, y, x + dx, y + dy)
        self.page.wait_idle()

    def test_taps_swipes_and_buttons_play_on_a_touch_screen(self):
        self.page = Page(self.driver, self.server)
        self.page.forget_storage()
        self.page.open()
        self.page.wait_for_text(24, TITLE_PROMPT)
        self.page.wait_idle()
        self.assertFalse(self.page.script("return document.getElementById('buttons').hidden"))
        self.swipe(0, 0)  # a tap: any key
        self.page.wait_for_text(1, "QUILT #")
        self.page.wait_idle()
        board = self.page.read().grid(BOARD_TOP, BOARD_LEFT)
        self.swipe(0, -80)  # up: the patch above slides down into the hole
        moved = self.page.read().grid(BOARD_TOP, BOARD_LEFT)
        self.assertEqual([moved[r][0] for r in (10, 11)], [board[r][0] for r in (8, 9)])
        self.assertEqual([moved[r][0] for r in (8, 9)], [0, 0])
        self.page.script("document.querySelector('#buttons [data-key=\"83\"]').click()")
        self.page.wait_idle()
        self.assertIn("SOUND OFF", self.page.read().text(2))
        self.page.script("document.querySelector('#buttons [data-key=\"27\"]').click()")
        self.page.wait_for_text(5, "Your game has been saved..")


class DesktopAndOfflineTest(WebGameTest):
    def test_no_touch_buttons_on_a_desktop(self):
        self.start_at_title()
        self.assertTrue(self.page.script("return document.getElementById('buttons').hidden"))

    def test_the_page_plays_offline_once_it_has_been_opened(self):
        self.start_at_title()
        self.page.wait_until(lambda: self.page.script(
            "return navigator.serviceWorker.controller !== null || "
            "(navigator.serviceWorker.ready.then(() => location.reload()), false)"),
            what="the service worker to take the page")
        self.page.wait_for_text(24, TITLE_PROMPT)
        with self.page.offline():
            self.page.reload()
            self.page.wait_for_text(24, TITLE_PROMPT)
            self.page.wait_idle()
            self.page.press("x")
            self.page.wait_for_text(1, "QUILT # 1")


if __name__ == "__main__":
    unittest.main()

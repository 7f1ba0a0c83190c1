"""How web players reach the game: keys and the page's controls, held keys,
clicks and taps on the board, the arrow pad, what a screen reader is told,
reduced motion, and the page's small things (credit line, instructions, a new
game after the exit screen)."""
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from test_web_game import BOARD_LEFT, BOARD_TOP, TITLE_PROMPT, WebGameTest
from accessibility_tree import start_bus, tree_of
from web_page import ENGINE, BrowserTest, Page, only_in

# The centre of a board patch (0-5 each way) in page coordinates.
PATCH_CENTRE_JS = """
const r = document.getElementById('screen').getBoundingClientRect();
const row = 6 + 2 * arguments[0] + 1, column = 24 + 2 * arguments[1] + 1;  // from 0, to the centre
return [r.left + column / 40 * r.width, r.top + row / 25 * r.height];
"""

REDUCED_MOTION_SCRIPT = """(() => {
  const real = window.matchMedia.bind(window);
  window.matchMedia = (query) => /prefers-reduced-motion: *reduce/.test(query)
    ? { matches: true, media: query, addEventListener() {}, removeEventListener() {} }
    : real(query);
})();"""

PAD_NAMES = {"27": "Save and exit", "83": "Sound on/off", "62": "Give up this quilt",
             "13": "Next quilt", "328": "Up", "331": "Left", "333": "Right", "336": "Down"}


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def rgb_of(css):
    return [int(float(n)) for n in css[css.index("(") + 1:css.index(")")].split(",")[:3]]


def board(page):
    return page.read().grid(BOARD_TOP, BOARD_LEFT)


class KeysAndControlsTest(WebGameTest):
    def test_tab_leaves_the_game_for_the_controls_and_enter_activates_them(self):
        self.start_play()
        before = self.page.read().rows
        self.page.press("q")
        self.page.wait_for_text(5, "Your game has been saved..")
        self.page.press("x", wait=False)
        self.page.wait_until(lambda: self.page.script(
            "return !document.getElementById('again').hidden"), what="Play again")
        self.page.script("document.getElementById('screen').focus()")
        visited = []
        for _ in range(12):  # through the page's controls to Play again
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            visited.append(self.page.script("return document.activeElement.id"))
            if visited[-1] == "again":
                break
        self.assertEqual(visited[-1], "again", visited)
        self.assertFalse(self.page.script("return TesselorPage.running"), "Tab is no game key")
        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(self.page.script("return document.activeElement.id"),
                         (["screen"] + visited)[-2], "Shift+Tab goes back")
        ActionChains(self.driver).send_keys(Keys.TAB, Keys.ENTER).perform()
        self.page.wait_for_text(24, TITLE_PROMPT)
        self.assertNotEqual(self.page.read().rows, before)

    def test_space_on_a_control_is_the_controls_and_not_the_games(self):
        self.start_at_title()
        self.page.script("document.getElementById('pick').addEventListener('click', (e) => {"
                         " window.picked_ = true; e.stopImmediatePropagation(); }, true);"
                         "document.getElementById('pick').focus()")
        ActionChains(self.driver).send_keys(" ").perform()
        self.page.wait_until(lambda: self.page.script("return window.picked_ === true"))
        self.assertIn(TITLE_PROMPT, self.page.read().text(24), "the title still waits")

    def test_any_key_after_the_exit_screen_starts_a_new_game(self):
        self.start_play()
        self.page.press("q")
        self.page.wait_for_text(5, "Your game has been saved..")
        self.page.press("x", wait=False)
        self.page.wait_until(lambda: self.page.script(
            "return !TesselorPage.running && !document.getElementById('again').hidden"))
        self.page.press("x", wait=False)
        self.page.wait_for_text(24, TITLE_PROMPT)

    def test_at_most_sixteen_keys_are_held_auto_repeat_included(self):
        self.start_play()
        held = self.page.script("""
            for (let i = 0; i < 40; i++) {
              window.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight', repeat: i > 0}));
            }
            return TesselorPage.keys.queue.length;""")
        self.assertEqual(held, 16)
        self.page.wait_idle()

    def test_the_title_credit_and_the_instructions_as_text(self):
        screen = self.start_at_title()
        self.assertEqual(screen.text(21)[4:34], "A quilt puzzle for the browser")
        link = self.page.script("return document.querySelector('a[href=\"TESLR.txt\"]') !== null")
        self.assertTrue(link)
        kind = self.page.script(
            "return fetch('TESLR.txt').then(r => r.headers.get('content-type'))")
        self.assertTrue(kind.startswith("text/plain"), kind)


class ClickTest(WebGameTest):
    def click_patch(self, row, column):
        x, y = self.page.script(PATCH_CENTRE_JS, row, column)
        canvas = self.driver.find_element("id", "screen")
        box = canvas.rect
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, x - box["x"] - box["width"] / 2, y - box["y"] - box["height"] / 2).click().perform()
        self.page.wait_idle()

    def test_a_click_beside_the_open_patch_slides_it_and_elsewhere_does_nothing(self):
        self.start_play()
        start = board(self.page)  # the open patch is bottom left: patch (5, 0)
        for row, column in [(0, 5), (3, 0), (5, 2), (4, 1)]:
            with self.subTest(patch=(row, column)):
                self.click_patch(row, column)
                self.assertEqual(board(self.page), start)
        self.click_patch(4, 0)  # above the open patch: it slides down into it
        moved = board(self.page)
        self.assertEqual([moved[r][0] for r in (10, 11)], [start[r][0] for r in (8, 9)])
        self.assertEqual([moved[r][0] for r in (8, 9)], [0, 0])
        self.click_patch(4, 1)  # now beside it, to the right
        self.assertEqual([board(self.page)[8][r] for r in (0, 1)], [moved[8][2], moved[8][3]])


class PhonePadTest(BrowserTest):
    browser_options = {"phone": True}

    def tap(self, x, y):
        self.driver.swipe(x, y, x, y)

    def tap_patch(self, row, column):
        self.tap(*self.page.script(PATCH_CENTRE_JS, row, column))
        self.page.wait_idle()

    def test_taps_pad_and_hint_on_a_touch_screen(self):
        self.page = Page(self.driver, self.server.url)
        self.page.forget_storage()
        self.page.open()
        self.page.wait_for_text(24, TITLE_PROMPT)
        self.page.wait_idle()
        self.assertEqual(self.page.script("return document.getElementById('hint').textContent"),
                         "Swipe or use the arrows")
        self.assertFalse(self.page.script("return document.getElementById('hint').hidden"))
        self.tap_patch(0, 5)  # the title waits for any key: a tap is one
        self.page.wait_for_text(1, "QUILT #")
        self.page.wait_idle()
        start = board(self.page)
        self.tap_patch(0, 5)  # on the board in play, away from the open patch: nothing
        self.assertEqual(board(self.page), start)
        self.assertEqual(self.page.script("return TesselorPage.keys.queue.length"), 0)
        self.tap_patch(5, 1)  # beside it: slides
        moved = board(self.page)
        self.assertEqual([moved[10][c] for c in (0, 1)], [start[10][c] for c in (2, 3)])
        self.page.script("document.querySelector('#buttons [data-key=\"328\"]').click()")
        self.page.wait_idle()
        self.assertEqual([board(self.page)[10][c] for c in (2, 3)], [moved[8][2], moved[8][3]])
        buttons = self.page.script("""
            return Array.from(document.querySelectorAll('#buttons button'), (b) => {
              const r = b.getBoundingClientRect(), s = getComputedStyle(b);
              return {key: b.dataset.key, name: b.getAttribute('aria-label'), width: r.width,
                      height: r.height, border: s.borderTopColor,
                      back: getComputedStyle(document.body).backgroundColor,
                      inside: r.bottom <= innerHeight && r.right <= innerWidth && r.left >= 0,
                      belowScreen: r.top >= document.getElementById('screen')
                                               .getBoundingClientRect().bottom};
            });""")
        self.assertEqual({b["key"]: b["name"] for b in buttons}, PAD_NAMES)
        for b in buttons:
            with self.subTest(button=b["name"]):
                self.assertGreaterEqual(min(b["width"], b["height"]), 48)
                self.assertTrue(b["inside"] and b["belowScreen"])
                self.assertGreaterEqual(contrast(rgb_of(b["border"]), rgb_of(b["back"])), 3)


class AccessibilityTest(WebGameTest):
    def said(self):
        return self.page.script("return document.getElementById('said').textContent")

    def test_the_screen_is_a_named_image_and_the_live_region_tells_the_game(self):
        self.start_at_title()
        canvas = self.page.script("const c = document.getElementById('screen');"
                                  "return [c.getAttribute('role'), c.getAttribute('aria-label')]")
        self.assertEqual(canvas[0], "img")
        self.assertTrue(canvas[1])
        self.assertEqual(self.page.script(
            "return document.getElementById('said').getAttribute('aria-live')"), "polite")
        viewport = self.page.script("return document.querySelector('meta[name=viewport]').content")
        self.assertNotIn("user-scalable=no", viewport)
        self.assertNotIn("maximum-scale", viewport)
        self.page.press("x")
        self.page.wait_for_text(1, "QUILT # 1")
        self.page.wait_until(lambda: "QUILT # 1" in self.said() and "POINTS" in self.said()
                             and "TOTAL" in self.said())
        self.page.press(">")
        self.page.wait_for_text(3, "NO MATCH")
        self.page.wait_until(lambda: "NO MATCH" in self.said())
        self.page.press("\ue007")
        self.page.wait_for_text(1, "QUILT # 2")
        self.page.wait_idle()
        self.page.press("q")
        self.page.wait_for_text(5, "Your game has been saved..")
        self.page.wait_until(lambda: "Your game has been saved.." in self.said()
                             and "Press any key to goto DOS..." in self.said())

    def test_with_reduced_motion_blinking_cells_are_steady(self):
        self.page.inject(REDUCED_MOTION_SCRIPT)
        self.start_play()
        blink = 15 << 19 | 1 << 26 | ord("*") << 11
        self.page.script("TesselorPage.screen.draw([arguments[0]])", blink)
        self.assertIsNone(self.page.script("return TesselorPage.screen.blinkTimer"))
        self.assertTrue(self.page.script("return TesselorPage.screen.blinkVisible"))
        self.assertEqual(self.page.read().text(1)[0], "*")



@only_in("chromium", "webkit", why="headless Firefox gives no accessibility tree to read; "
         "AccessibilityTest checks the same through the page's markup in every engine")
class AccessibilityTreeTest(WebGameTest):
    """What a screen reader is given, read from the browser's accessibility tree
    on a touch screen (where the arrow pad is shown)."""
    browser_options = {"phone": True}

    @classmethod
    def setUpClass(cls):
        if ENGINE == "webkit":
            start_bus()  # before the browser, which joins it
        super().setUpClass()
        cls.tree = tree_of(cls.driver)

    def controls(self):
        """(role, name) of every node the keyboard can reach."""
        return {(role, name) for role, name, states in self.tree.nodes()
                if "focusable" in states and role != "RootWebArea"}

    def wait_for_said(self, *parts):
        def said():
            politeness, text = self.tree.live_text()
            self.assertEqual(politeness, "polite")
            return all(part in text for part in parts) and text
        return self.page.wait_until(said, what="the live region to say %r" % (parts,))

    def test_a_screen_reader_is_given_the_screen_the_game_and_every_control(self):
        self.start_at_title()
        self.wait_for_said(TITLE_PROMPT)
        controls = self.page.wait_until(lambda: len(self.controls()) > len(PAD_NAMES) and self.controls(),
                                        what="the controls in the tree")
        names = {name for role, name in controls if role == "button"}
        self.assertTrue(set(PAD_NAMES.values()) <= names, names)
        self.assertTrue(all(name.strip() for _, name in controls), controls)
        image = self.tree.focused()  # the game has the focus on load
        self.assertEqual(image[0], "image")
        self.assertIn("TESSELOR", image[1])
        # Tab goes from the game through every control, and then out of the
        # page or (WebKit's) round to the game again.
        visited = [image]

        def moved():
            now = self.tree.focused()
            return now != visited[-1] and [now]
        for _ in range(len(controls)):
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            visited.append(self.page.wait_until(moved, what="the focus to move")[0])
            if visited[-1] in (None, image):
                break
        self.assertIn(visited[-1], (None, image), "focus goes on from the last control")
        self.assertEqual(set(visited[:-1]), controls)
        self.assertIn(TITLE_PROMPT, self.page.read().text(24), "Tab is no game key")
        # What the game shows is said as it appears.
        self.page.script("document.getElementById('screen').focus()")
        self.page.press("x")
        self.wait_for_said("QUILT # 1", "POINTS", "TOTAL")
        self.solve_first_quilt()
        self.assertNotIn("NO MATCH", self.wait_for_said("QUILT # 1", "MATCH!"))
        self.page.press("\ue007")
        self.page.wait_for_text(1, "QUILT # 2")
        self.page.wait_idle()
        self.wait_for_said("QUILT # 2")
        self.page.press(">")
        self.wait_for_said("QUILT # 2", "NO MATCH")
        self.page.press("\ue007")
        self.page.wait_for_text(1, "QUILT # 3")
        self.page.wait_idle()
        self.page.press("q")
        self.wait_for_said("Your game has been saved..", "Press any key to goto DOS...")

if __name__ == "__main__":
    unittest.main()

"""The aids on the page: the Hints toggle and the Hint button blink the patch the
solver slides next; the Marks toggle draws each colour's letter; both are kept
in the page's storage; the records panel shows a quilt played to its match."""
import os
import re
import subprocess
import tempfile
import unittest

from web_page import ROOT, BrowserTest, Page, exact_colour, fixed_clock_script
from test_web_input import REDUCED_MOTION_SCRIPT
from test_web_game import (BOARD_LEFT, BOARD_TOP, SOLVER, TARGET_LEFT, TARGET_TOP, TITLE_PROMPT,
                           first_quilt)

# The patch the hole's neighbour in each direction starts at, from the hole (11, 1).
NEXT_PATCH = {"up": (9, 1), "right": (11, 3)}


def colour_marks():
    """Each colour's letter and ink, as console/colour_marks.h gives them."""
    with open(os.path.join(ROOT, "console", "colour_marks.h")) as f:
        source = f.read()
    names = {"kBlack": 0, "kDarkGrey": 8, "kWhite": 15}
    return [(letter, names[ink]) for letter, ink in re.findall(r"\{'(\w)', (k\w+)\}", source)]


class AidsTest(BrowserTest):
    def setUp(self):
        self.page = Page(self.driver, self.server)
        self.page.forget_storage()
        self.page.inject(fixed_clock_script(12, 34, 56, 50))

    def tearDown(self):
        self.page.clear_injections()

    def start_play(self):
        self.page.open()
        self.page.wait_idle()
        self.page.wait_for_text(24, TITLE_PROMPT)
        self.page.press("x")
        return self.page.wait_for_text(1, "QUILT #")

    def click(self, element_id):
        self.page.script("document.getElementById(arguments[0]).click()", element_id)

    def solver_moves(self, *arguments):
        points, target = first_quilt()
        screen = self.page.read()
        board = [[screen.colour(BOARD_TOP + r, BOARD_LEFT + c) for c in range(12)] for r in range(12)]
        spare = [screen.colour(17 + r, 21 + c) for r in (0, 1) for c in (0, 1)]
        numbers = [1, points, 0] + sum(target, []) + sum(board, []) + [11, 1] + spare
        with tempfile.NamedTemporaryFile("w", suffix=".PPT", delete=False) as f:
            f.write(" ".join(map(str, numbers)) + "\r\n")
        try:
            return subprocess.run([SOLVER, *arguments, f.name], capture_output=True, text=True,
                                  check=True).stdout.strip()
        finally:
            os.unlink(f.name)

    def blinking_board_cells(self):
        return self.page.script("""
const s = TesselorPage.screen, cells = [];
for (let r = 1; r <= 12; r++) for (let c = 1; c <= 12; c++) {
  const value = s.cells[(arguments[0] + r - 2) * s.columns + arguments[1] + c - 2];
  if (value >>> 26) cells.push([r, c]);
}
return cells;""", BOARD_TOP, BOARD_LEFT)

    def test_the_hint_button_blinks_the_patch_the_solver_slides_next(self):
        self.start_play()
        self.page.wait_idle()
        self.assertTrue(self.page.script("return document.getElementById('aid-hint').hidden"))
        self.click("aid-hints")
        self.assertFalse(self.page.script("return document.getElementById('aid-hint').hidden"))
        direction = self.solver_moves("--next", "1")
        self.assertIn(direction, NEXT_PATCH)
        row, column = NEXT_PATCH[direction]
        self.click("aid-hint")
        cells = self.page.wait_until(self.blinking_board_cells, what="the hint to blink")
        self.assertEqual(cells, [[row, column], [row, column + 1], [row + 1, column],
                                 [row + 1, column + 1]])
        self.page.wait_until(lambda: not self.blinking_board_cells(), what="the blink to end")
        # Kept: after a reload the hints are still on, and H alone shows one.
        self.page.open()
        self.page.wait_idle()
        self.page.press("x")
        self.page.wait_for_text(1, "QUILT #")
        self.page.wait_idle()
        self.assertEqual(self.page.script("return TesselorPage.aids.hints"), True)
        self.page.press("h", wait=False)
        self.page.wait_until(self.blinking_board_cells, what="H to blink a patch")

    def test_with_reduced_motion_the_hints_patch_is_framed_instead(self):
        self.page.inject(REDUCED_MOTION_SCRIPT)
        self.start_play()
        self.page.wait_idle()
        self.click("aid-hints")
        direction = self.solver_moves("--next", "1")
        row, column = NEXT_PATCH[direction]
        self.click("aid-hint")
        self.page.wait_until(self.blinking_board_cells, what="the hint")
        pixels = self.page.script("""
const s = TesselorPage.screen, c = s.context, w = s.cellWidth(), h = 2 * s.unit;
const value = s.cells[(arguments[0] - 1) * s.columns + arguments[1] - 1];
const data = c.getImageData((arguments[1] - 1) * w, (arguments[0] - 1) * h, w, h).data;
const seen = new Set();
for (let i = 0; i < data.length; i += 4) seen.add(data[i] + ',' + data[i + 1] + ',' + data[i + 2]);
return [(value >>> 19) & 15, [...seen]];""", BOARD_TOP + row - 1, BOARD_LEFT + column - 1)
        colour, seen = pixels
        colours = {exact_colour([int(v) for v in rgb.split(",")]) for rgb in seen}
        self.assertEqual(colours, {colour, colour_marks()[colour][1]})

    def test_the_marks_toggle_draws_each_colours_letter_and_is_kept(self):
        marks = colour_marks()
        self.assertEqual(len(marks), 16)
        self.start_play()
        self.page.wait_idle()
        self.assertEqual(self.page.script("return kMarkLetters"), "".join(l for l, _ in marks))
        self.assertEqual(self.page.script("return kMarkInk"), [ink for _, ink in marks])
        self.click("aid-marks")
        # Every cell of the target, the board and the spare: its colour, and its
        # letter in the letter's ink.
        places = ([(TARGET_TOP + r, TARGET_LEFT + c) for r in range(12) for c in range(12)] +
                  [(BOARD_TOP + r, BOARD_LEFT + c) for r in range(12) for c in range(12)] +
                  [(17 + r, 21 + c) for r in (0, 1) for c in (0, 1)])
        cells = self.page.script("""
const s = TesselorPage.screen, c = s.context, w = s.cellWidth(), h = 2 * s.unit;
return arguments[0].map(([row, column]) => {
  const value = s.cells[(row - 1) * s.columns + column - 1];
  const data = c.getImageData((column - 1) * w, (row - 1) * h, w, h).data, seen = new Set();
  for (let i = 0; i < data.length; i += 4) seen.add(data[i] + ',' + data[i + 1] + ',' + data[i + 2]);
  return [(value >>> 19) & 15, [...seen]];
});""", places)
        shown = set()
        for (row, column), (colour, pixels) in zip(places, cells):
            colours = {exact_colour([int(v) for v in rgb.split(",")]) for rgb in pixels}
            self.assertIn(colour, colours, (row, column))
            self.assertIn(marks[colour][1], colours, (row, column))
            shown.add(colour)
        _, target = first_quilt()
        self.assertLessEqual({colour for row in target for colour in row}, shown)
        self.page.open()
        self.assertEqual(self.page.script("return TesselorPage.screen.marks"), True)
        self.assertEqual(self.page.script(
            "return document.getElementById('aid-marks').getAttribute('aria-pressed')"), "true")

    def test_the_records_panel_shows_a_quilt_played_to_its_match(self):
        def panel():
            return self.page.script("return document.getElementById('records-panel').textContent")

        self.start_play()
        self.page.wait_idle()
        self.assertEqual(panel(), "TESSELOR records\nNo quilt finished yet.\n")
        moves = self.solver_moves()
        # The page holds 16 keys typed ahead, as the PC's keyboard does.
        for start in range(0, len(moves), 16):
            self.page.move(moves[start:start + 16])
        self.page.wait_for_text(3, "MATCH!")
        text = self.page.wait_until(lambda: "Series" in panel() and panel())
        self.assertIn("    1         1  %10d" % len(moves), text)
        self.assertIn("Series: 1 quilt finished, %d moves" % len(moves), text)
        # The next start shows them from the kept file, before any key.
        self.page.open()
        self.assertEqual(self.page.wait_until(lambda: "Series" in panel() and panel()), text)


if __name__ == "__main__":
    unittest.main()

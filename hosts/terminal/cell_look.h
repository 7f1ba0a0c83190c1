// How one cell of the screen model looks on the host terminal: the terminal
// cell of its first column, and of its second where a model cell is two
// terminal columns wide. Pure, so the mapping can be tested without a terminal.
#pragma once

#include "console/text_screen.h"
#include "hosts/terminal/palette.h"
#include "hosts/terminal/shown_cell.h"

namespace tesselor::host {

// The full block (code 219) is drawn as blanks on a background of its colour,
// solid and without gaps, wherever the terminal has that background: on 16 and
// 256 colours, and for the eight dark colours on 8, unless it blinks (a
// background cannot). Otherwise (a bright colour on 8 colours, which only a
// bold foreground shows, or a blinking block) it is the block glyph in the
// foreground colour; many fonts draw that glyph with a gap between rows.
// With marks, a steady block is its colour's mark instead: the letter in the
// mark's colour on the block's colour (on an 8-colour terminal, on the dark half
// of it); a double-width cell puts a blank on that colour after it.
ShownCell cellLook(const Cell& cell, ColourDepth depth, bool marks = false);

// The second column of a double-width cell that looks like `first`: a block
// glyph goes on across it; a character is followed by a blank on its background.
inline constexpr ShownCell secondColumn(const ShownCell& first) {
  return first.glyph == kFullBlock ? first : shownBlank(first.background);
}

}  // namespace tesselor::host

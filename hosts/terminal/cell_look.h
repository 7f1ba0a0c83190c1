// How one cell of the screen model looks on the host terminal: the glyphs for
// the one or two terminal columns it covers, the colours and the attributes.
// Pure, so the mapping can be tested without a terminal.
#pragma once

#include "console/text_screen.h"
#include "hosts/terminal/palette.h"

namespace tesselor::host {

inline constexpr wchar_t kFullBlock = L'\u2588';
// The foreground of a cell whose glyphs are blanks: it never shows, so any
// colour will do, and the cheapest to switch to is the terminal's own.
inline constexpr int kUnseenColour = -1;

struct CellLook {
  wchar_t left = L' ';   // the cell's glyph (its only one at one column per cell)
  wchar_t right = L' ';  // the second column of a double-width cell
  int foreground = 0;    // terminal colour indices (or kUnseenColour)
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool operator==(const CellLook&) const = default;
};

// The full block (code 219) is drawn as blanks on a background of its colour,
// solid and without gaps, wherever the terminal has that background: on 16 and
// 256 colours, unless it blinks (a background cannot). Otherwise, and for a
// blinking block, it is the block glyph in the foreground colour. A character in
// a double-width cell is followed by a blank in the same colours.
// With marks, a steady block is its colour's mark instead: the letter (twice in a
// double-width cell) in the mark's colour on the block's colour, or on an
// 8-colour terminal on the dark half of it.
CellLook cellLook(const Cell& cell, ColourDepth depth, bool marks = false);

}  // namespace tesselor::host

// CursesRenderer: mirrors the screen model onto the curses screen. It keeps a
// copy of what it last drew and touches only the cells that changed since; a
// resize or a change of layout redraws everything. On a terminal too small for
// the model it shows a one-line notice instead, until the terminal is enlarged.
#pragma once

#include <cstdint>
#include <vector>

#include "console/host/colour_pairs.h"
#include "console/host/palette.h"
#include "console/host/screen_layout.h"
#include "console/text_screen.h"

namespace tesselor::host {

class CursesRenderer {
 public:
  // unicode: the locale can write the block glyph U+2588; defaultColours:
  // curses may leave a colour at the terminal's own.
  CursesRenderer(const TextScreen& screen, ColourDepth depth, bool unicode, bool defaultColours)
      : screen_(screen), depth_(depth), unicode_(unicode), pairs_(defaultColours) {}

  // Brings the terminal up to date; resized: the terminal changed size since.
  void render(bool resized);
  // While the model does not fit, the player's keys are held back.
  bool fits() const { return layout_.fits; }

 private:
  void adoptTerminalSize();
  void drawNotice();
  void drawModel(bool everyCell);
  void drawCell(int row, int column, const Cell& cell);

  const TextScreen& screen_;
  ColourDepth depth_;
  bool unicode_;
  ColourPairs pairs_;
  ScreenLayout layout_;
  bool stale_ = true;        // what is on the terminal no longer matches drawn_
  std::vector<Cell> drawn_;  // the model as last drawn, row by row
  std::uint64_t drawnVersion_ = 0;
};

}  // namespace tesselor::host

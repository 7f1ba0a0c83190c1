// TerminalRenderer: turns the screen model into the frames of the real
// terminal. It lays the model out on the terminal's size (centred, two columns a
// cell where there is room), composes what each terminal cell should show, and
// lets the FrameEncoder write only what changed. On a terminal too small for the
// model it shows a one-line notice instead, until the terminal is enlarged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "hosts/terminal/control_strings.h"
#include "hosts/terminal/frame_encoder.h"
#include "hosts/terminal/palette.h"
#include "hosts/terminal/screen_layout.h"

namespace tesselor::host {

class TerminalRenderer {
 public:
  // unicode: the terminal takes UTF-8, so the block glyph U+2588 can be sent.
  TerminalRenderer(const TextScreen& screen, const ControlStrings& strings, ColourDepth depth,
                   bool unicode);

  // Appends the bytes that bring the terminal up to date with the model.
  // restart: the terminal's size or contents may have changed behind our back
  // (a resize, a return from the shell), so it is measured and drawn afresh.
  void render(bool restart, std::string& out);
  // While the model does not fit, the player's keys are held back.
  bool fits() const { return layout_.fits; }
  // Colour marks on the quilt squares, or not; the next frame redraws them all.
  void setMarks(bool on);
  int rows() const { return rows_; }

 private:
  void measureTerminal();
  void composeNotice();
  void composeModel(bool everyCell);
  void composeCell(int row, int column, const Cell& cell);

  const TextScreen& screen_;
  ColourDepth depth_;
  bool marks_ = false;
  FrameEncoder encoder_;
  int rows_ = 0;
  int columns_ = 0;
  ScreenLayout layout_;
  bool stale_ = true;        // the frame must be composed from scratch
  std::vector<Cell> drawn_;  // the model as last composed, row by row
  std::uint64_t drawnVersion_ = 0;
};

}  // namespace tesselor::host

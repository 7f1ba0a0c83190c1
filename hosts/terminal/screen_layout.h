// Where the screen model sits on a terminal of a given size: one or two
// terminal columns per model cell, and the model centred (integer halves, so a
// harness can compute the same cell positions).
#pragma once

#include "console/text_screen.h"

namespace tesselor::host {

struct ScreenLayout {
  int scale = 1;  // terminal columns per model cell
  int top = 0;    // terminal row of model row 1 (0-based)
  int left = 0;   // terminal column of model column 1 (0-based)
  int neededRows = 25;
  int neededColumns = kNarrowWidth;
  bool fits = true;  // false: the terminal must be enlarged first
  bool operator==(const ScreenLayout&) const = default;
};

// modelWidth kNarrowWidth or kWideWidth; lines and columns: the terminal's size.
ScreenLayout screenLayout(int modelWidth, int lines, int columns);

}  // namespace tesselor::host

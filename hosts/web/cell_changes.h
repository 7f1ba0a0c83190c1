// CellChanges: what the canvas still shows, and which cells of the screen model
// differ from it, so a frame redraws only the cells that changed.
#pragma once

#include <cstdint>
#include <vector>

#include "console/text_screen.h"

namespace tesselor::web {

// One changed cell, packed for the page: bits 0-10 the cell index (row-major from
// 0), 11-18 the code, 19-22 the foreground, 23-25 the background, 26 blink.
std::uint32_t packCell(int index, const Cell& cell);

class CellChanges {
 public:
  // True when the width differs from what the canvas shows: everything is redrawn.
  bool widthChanged(const TextScreen& screen) const { return screen.width() != width_; }
  // The cells of the screen that differ from the last call's, packed; the whole
  // screen after a width change. Remembers the screen as shown. The list is
  // kept until the next call: a frame's loop then has nothing of its own to
  // destroy, so its calls need no exception landing pads, each of which costs
  // the web program a call out to the page's script.
  const std::vector<std::uint32_t>& take(const TextScreen& screen);

 private:
  int width_ = 0;
  std::vector<Cell> shown_;
  std::vector<std::uint32_t> changes_;
};

}  // namespace tesselor::web

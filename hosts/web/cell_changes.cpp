// CellChanges: the diff between the screen model and what the canvas shows.
#include "hosts/web/cell_changes.h"

namespace tesselor::web {

// Index and code go in unmasked, so they must stay below 2048 and 256 or spill into the next
// field. Index 81, code 65, foreground 7, background 1, no blink: 81 + 133120 + 3670016 + 8388608
// = 12191825.
std::uint32_t packCell(int index, const Cell& cell) {
  const Attribute& a = cell.attribute;
  return static_cast<std::uint32_t>(index) | static_cast<std::uint32_t>(cell.code) << 11 |
         static_cast<std::uint32_t>(a.foreground & 15) << 19 |
         static_cast<std::uint32_t>(a.background & 7) << 23 | (a.blink ? 1u : 0u) << 26;
}

const std::vector<std::uint32_t>& CellChanges::take(const TextScreen& screen) {
  const int width = screen.width();
  const bool all = widthChanged(screen);
  if (all) {
    width_ = width;
    shown_.assign(static_cast<std::size_t>(width * TextScreen::kRows), Cell{});
  }
  changes_.clear();
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= width; ++column) {
      const int index = (row - 1) * width + (column - 1);
      const Cell& cell = screen.cell(row, column);
      Cell& shown = shown_[static_cast<std::size_t>(index)];
      // After a width change shown_ holds only default cells, so even a cell equal to one must be
      // sent.
      if (!all && cell == shown) continue;
      shown = cell;
      changes_.push_back(packCell(index, cell));
    }
  }
  return changes_;
}

}  // namespace tesselor::web

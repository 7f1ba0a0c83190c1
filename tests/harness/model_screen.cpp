// Model coordinates over the terminal: scale, centring and the cell read-backs.
#include "tests/harness/model_screen.h"

#include <algorithm>

namespace tesselor::e2e {

namespace {

// Translates model coordinates into terminal cells and reads characters and colours there. The
// scale is worked out once, at construction, and is 0 when the model does not fit. The read-backs
// go through terminalCell, which checks the bounds and applies the centring, so they need no
// checks of their own.
int scaleFor(int width, int rows, int columns) {
  if (rows < kModelRows) return 0;
  if (width == 40) return columns >= 80 ? 2 : (columns >= 40 ? 1 : 0);
  return columns >= width ? 1 : 0;
}

}  // namespace

// Keeps a reference to the terminal, which must outlive this object. The scale does not follow a
// later change of size, so a resized terminal needs a new ModelScreen.
ModelScreen::ModelScreen(const VirtualTerminal& terminal, int width)
    : terminal_(terminal),
      width_(width),
      scale_(scaleFor(width, terminal.rows(), terminal.columns())) {}

// With 30 terminal rows the margin is 5 / 2 = 2, so model row 1 is terminal row 2 and the odd row
// is left at the bottom.
int ModelScreen::terminalRow(int row) const {
  return (terminal_.rows() - kModelRows) / 2 + row - 1;
}

// With 100 columns and scale 2 a 40-column model uses 80, so column 3 starts at 10 + 4 = 14.
// Meaningful only when fits() holds.
int ModelScreen::terminalColumn(int column) const {
  const int used = width_ * (scale_ > 0 ? scale_ : 1);
  return (terminal_.columns() - used) / 2 + (column - 1) * scale_;
}

TerminalCell ModelScreen::terminalCell(int row, int column, int half) const {
  if (!fits() || row < 1 || row > kModelRows || column < 1 || column > width_) return {};
  return terminal_.cell(terminalRow(row), terminalColumn(column) + half);
}

char32_t ModelScreen::character(int row, int column) const {
  return terminalCell(row, column, 0).character;
}

// The length counts cells, not bytes: a full block adds three bytes to the result.
std::string ModelScreen::text(int row, int column, int length) const {
  std::string out;
  for (int i = 0; i < length; ++i) out += toUtf8(character(row, column + i));
  return out;
}

std::string ModelScreen::rowText(int row) const {
  return text(row, 1, width_);
}

int ModelScreen::foreground(int row, int column) const {
  return terminalCell(row, column, 0).foreground;
}

int ModelScreen::background(int row, int column) const {
  return terminalCell(row, column, 0).background;
}

bool ModelScreen::blink(int row, int column) const {
  return terminalCell(row, column, 0).blink;
}

int ModelScreen::blockColour(const TerminalCell& cell) {
  if (cell.character == kFullBlock || cell.character == kCheckerBoard) return cell.foreground;
  if (cell.character == U' ') return cell.background;
  return kNotABlock;
}

int ModelScreen::cellColour(int row, int column) const {
  const int colour = blockColour(terminalCell(row, column, 0));
  // The first half is already read, so this loop does nothing at scale 1.
  for (int half = 1; half < scale_; ++half)
    if (blockColour(terminalCell(row, column, half)) != colour) return kNotABlock;
  return colour;
}

// A model that does not fit still gives one blank entry per cell, 1000 for width 40.
std::vector<TerminalCell> ModelScreen::snapshot() const {
  std::vector<TerminalCell> cells;
  for (int row = 1; row <= kModelRows; ++row)
    for (int column = 1; column <= width_; ++column)
      for (int half = 0; half < std::max(scale_, 1); ++half)
        cells.push_back(terminalCell(row, column, half));
  return cells;
}

}  // namespace tesselor::e2e

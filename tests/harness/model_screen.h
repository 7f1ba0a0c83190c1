// ModelScreen: the game's 25-row screen model as the terminal shows it, read in
// model coordinates (row 1-25, column 1 to the model width). The host centres the
// model; a 40-column model takes two terminal columns per cell on terminals of 80
// columns or more (square quilt cells), one on narrower ones; an 80-column model
// takes one.
#pragma once

#include <string>
#include <vector>

#include "tests/harness/virtual_terminal.h"

namespace tesselor::e2e {

inline constexpr int kModelRows = 25;
inline constexpr int kNotABlock = -3;  // cellColour of a cell holding a character
inline constexpr char32_t kFullBlock = U'\u2588';
// The line-drawing checker board, the block of a terminal that has no solid one
// in its line-drawing set (xterm, where the locale is not UTF-8).
inline constexpr char32_t kCheckerBoard = U'\u2592';

class ModelScreen {
 public:
  explicit ModelScreen(const VirtualTerminal& terminal, int width = 40);

  int width() const { return width_; }
  // Terminal columns per model cell; 0 when the terminal is too small.
  int scale() const { return scale_; }
  bool fits() const { return scale_ > 0; }
  int terminalRow(int row) const;        // 0-based
  int terminalColumn(int column) const;  // 0-based, first of the cell's columns

  // Cells outside the terminal read as blanks in the default colours.
  char32_t character(int row, int column) const;
  std::string text(int row, int column, int length) const;  // UTF-8
  std::string rowText(int row) const;
  int foreground(int row, int column) const;
  int background(int row, int column) const;
  bool blink(int row, int column) const;

  // The colour of a quilt cell (code 219): a blank on its colour, or a full block
  // in it. kNotABlock for any other character, or when the two terminal columns
  // of a wide cell disagree.
  int cellColour(int row, int column) const;

  // Every terminal cell of the model, to tell whether anything at all changed.
  std::vector<TerminalCell> snapshot() const;

 private:
  TerminalCell terminalCell(int row, int column, int half) const;
  static int blockColour(const TerminalCell& cell);

  const VirtualTerminal& terminal_;
  int width_;
  int scale_;
};

}  // namespace tesselor::e2e

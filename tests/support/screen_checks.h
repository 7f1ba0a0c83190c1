// Reading a model screen in game tests: a stretch of a row's text, and the boxed
// screens (exit, congratulations): a cyan box of 30 x 16 cells in black on cyan,
// its green shadow one row down and one column right, black around them.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "console/text_screen.h"

namespace tesselor::testing {

inline std::string textAt(const TextScreen& screen, int row, int column, std::size_t length) {
  return screen.rowText(row).substr(static_cast<std::size_t>(column - 1), length);
}

// Checks rows fromRow-25 of a 40-column screen against the box whose top-left
// corner is (boxTop, 6).
inline void expectShadowedBox(const TextScreen& shown, int boxTop, int fromRow) {
  constexpr int kGreen = 2;
  constexpr int kCyan = 3;
  constexpr int kBoxLeft = 6;
  constexpr int kBoxRows = 16;
  constexpr int kBoxColumns = 30;
  auto inBox = [](int row, int column, int top, int left) {
    return row >= top && row < top + kBoxRows && column >= left && column < left + kBoxColumns;
  };
  for (int row = fromRow; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= 40; ++column) {
      const bool box = inBox(row, column, boxTop, kBoxLeft);
      const bool shadow = !box && inBox(row, column, boxTop + 1, kBoxLeft + 1);
      const int background = box ? kCyan : shadow ? kGreen : 0;
      ASSERT_EQ(shown.cell(row, column).attribute.background, background) << row << "," << column;
      if (box) {
        ASSERT_EQ(shown.cell(row, column).attribute.foreground, 0) << row << "," << column;
      }
    }
  }
}

}  // namespace tesselor::testing

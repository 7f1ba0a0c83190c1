// The layout of the quilt data file TESLR.DAT: one quilt per line, its points then
// its 144 colours row by row; and the writer the quilt compiler uses.
#pragma once

#include <string>
#include <vector>

#include "console/colours.h"
#include "rules/game_state.h"

namespace tesselor {

inline constexpr int kQuiltCount = 50;
inline constexpr int kNumbersPerQuilt = 1 + kGridSize * kGridSize;
inline constexpr int kMaxPoints = 999;  // the points field on screen holds three digits

struct QuiltLine {
  int points = 0;
  ColourGrid colours;
  bool operator==(const QuiltLine&) const = default;
};

// One line per quilt: whole numbers separated by single blanks, ended by CR LF.
std::string formatDataFile(const std::vector<QuiltLine>& quilts);

}  // namespace tesselor

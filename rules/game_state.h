// GameState: the one record of all game variables, the colour grid it holds, and
// the numbers of the two file channels beside it.
#pragma once

#include <array>
#include <stdexcept>

namespace tesselor {

inline constexpr int kGridSize = 12;

// 12 x 12 colour numbers, addressed (row 1-12, column 1-12). Out-of-range access
// throws std::out_of_range: it is always a programming error, never a player's.
class ColourGrid {
 public:
  int& at(int row, int column) { return cells_[index(row, column)]; }
  int at(int row, int column) const { return cells_[index(row, column)]; }
  bool operator==(const ColourGrid&) const = default;

 private:
  static int index(int row, int column) {
    if (row < 1 || row > kGridSize || column < 1 || column > kGridSize)
      throw std::out_of_range("colour grid position");
    return (row - 1) * kGridSize + (column - 1);
  }
  std::array<int, kGridSize * kGridSize> cells_{};
};

using SpareColours = std::array<int, 4>;  // (r,c), (r,c+1), (r+1,c), (r+1,c+1)
using UsedCells = std::array<std::array<int, 13>, 13>;

// The game's two file channels.
inline constexpr int kQuiltSource = 1;     // the quilts are read from it
inline constexpr int kProgressOutput = 2;  // the save is written on it

struct GameState {
  ColourGrid target;
  ColourGrid board;
  int patchSize = 0;
  int soundOn = 0;
  int quiltNumber = 0;
  float quiltPoints = 0;  // as read from the file
  float totalScore = 0;   // turned over above 9999 by completion
  int resumePending = 0;
  int openRow = 0;
  int openCol = 0;
  SpareColours spareColours{};
  int skipRequested = 0;
  UsedCells usedCells{};
};

// A file value used as a colour, position or count: rounded to the nearest whole
// number, and held within int range so that no value can overflow.
int wholeNumber(float value);

}  // namespace tesselor

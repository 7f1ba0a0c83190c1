// GameState: the one record of all game variables, the colour grid it holds, and
// the numbers of the two file channels beside it.
#pragma once

#include <array>
#include <cstddef>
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

inline constexpr int kPatchesPerSide = kGridSize / 2;

// A patch's place on the board: its top-left cell, odd row and column 1-11.
struct PatchPosition {
  int row = 1;
  int column = 1;
  bool operator==(const PatchPosition&) const = default;
};

// The patches of the target already dealt onto the board, by their places.
class UsedCells {
 public:
  bool taken(PatchPosition at) const { return taken_[index(at)]; }
  void take(PatchPosition at) { taken_[index(at)] = true; }
  bool operator==(const UsedCells&) const = default;

 private:
  static std::size_t index(PatchPosition at) {
    if (at.row < 1 || at.row >= kGridSize || at.column < 1 || at.column >= kGridSize ||
        at.row % 2 == 0 || at.column % 2 == 0)
      throw std::out_of_range("patch position");
    return static_cast<std::size_t>((at.row / 2) * kPatchesPerSide + at.column / 2);
  }
  std::array<bool, kPatchesPerSide * kPatchesPerSide> taken_{};
};

// The game's two file channels.
inline constexpr int kQuiltSource = 1;     // the quilts are read from it
inline constexpr int kProgressOutput = 2;  // the save is written on it

struct GameState {
  ColourGrid target;
  ColourGrid board;
  int patchSize = 0;
  bool soundOn = false;
  int quiltNumber = 0;
  float quiltPoints = 0;  // as read from the file
  float totalScore = 0;   // turned over above 9999 by completion
  bool resumePending = false;
  PatchPosition openPatch;
  SpareColours spareColours{};
  bool skipRequested = false;
  UsedCells usedCells{};
};

// A file value used as a colour, position or count: rounded to the nearest whole
// number, and held within int range so that no value can overflow.
int wholeNumber(float value);

}  // namespace tesselor

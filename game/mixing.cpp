// mixBoard: deals the target's 36 patches onto the board in random order.
#include "game/mixing.h"

#include "game/quilt_display.h"

namespace tesselor {

namespace {

constexpr int kLastPatchStart = kGridSize - 1;
constexpr int kPatchesPerSide = kGridSize / 2;

// One of the patch starts 1, 3, ..., 11, each equally likely.
int randomPatchStart(RandomSource& random) {
  return randomWhole(random.nextRandom(), kPatchesPerSide) * 2 - 1;
}

void copyPatch(const ColourGrid& from, int fromRow, int fromColumn, ColourGrid& to, int toRow,
               int toColumn) {
  to.at(toRow, toColumn) = from.at(fromRow, fromColumn);
  to.at(toRow + 1, toColumn) = from.at(fromRow + 1, fromColumn);
  to.at(toRow + 1, toColumn + 1) = from.at(fromRow + 1, fromColumn + 1);
  to.at(toRow, toColumn + 1) = from.at(fromRow, fromColumn + 1);
}

}  // namespace

// Drawing until an unused patch comes up keeps every remaining patch equally
// likely for each board place; the row is always drawn before the column.
void mixBoard(Console& console, GameState& state) {
  showMixingCaption(console.screen);
  for (int row = 1; row <= kLastPatchStart; row += 2) {
    for (int column = 1; column <= kLastPatchStart; column += 2) {
      int sourceRow = 0;
      int sourceColumn = 0;
      do {
        sourceRow = randomPatchStart(console.random);
        sourceColumn = randomPatchStart(console.random);
      } while (state.usedCells[sourceRow][sourceColumn] != 0);
      copyPatch(state.target, sourceRow, sourceColumn, state.board, row, column);
      state.usedCells[sourceRow][sourceColumn] = 1;
    }
  }
}

}  // namespace tesselor

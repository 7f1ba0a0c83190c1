// checkMatch: whether the board equals the target everywhere outside the open patch.
#include "game/match_check.h"

#include "game/quilt_display.h"

namespace tesselor {

namespace {

bool inOpenPatch(const GameState& state, int row, int column) {
  return (row == state.openRow || row == state.openRow + 1) &&
         (column == state.openCol || column == state.openCol + 1);
}

}  // namespace

// Drawing the open patch first completes the second frame of the move that led
// here. The scan stops at the first difference, so a far-off board costs little.
bool checkMatch(TextScreen& screen, const GameState& state) {
  drawOpenPatch(screen, state);
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      if (inOpenPatch(state, row, column)) continue;
      if (state.target.at(row, column) != state.board.at(row, column)) return false;
    }
  }
  return true;
}

}  // namespace tesselor

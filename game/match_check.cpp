// checkMatch: whether the board equals the target everywhere outside the open patch.
#include "game/match_check.h"

#include "game/quilt_display.h"
#include "rules/board.h"

namespace tesselor {

// Drawing the open patch first completes the second frame of the move that led
// here.
bool checkMatch(TextScreen& screen, const GameState& state) {
  drawOpenPatch(screen, state);
  return matchesOutsideOpenPatch(state.board, state.target, state.openPatch);
}

}  // namespace tesselor

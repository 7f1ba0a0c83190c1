// checkMatch: whether the board equals the target everywhere outside the open patch.
#include "game/match_check.h"

#include "rules/board.h"

namespace tesselor {

bool checkMatch(const GameState& state) {
  return matchesOutsideOpenPatch(state.board, state.target, state.openPatch);
}

}  // namespace tesselor

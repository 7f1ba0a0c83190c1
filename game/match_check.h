// checkMatch: the test whether the quilt is finished.
#pragma once

#include "rules/game_state.h"

namespace tesselor {

// The board equals the target everywhere outside the open patch.
bool checkMatch(const GameState& state);

}  // namespace tesselor

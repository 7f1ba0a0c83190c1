// The drawing of one move of the open patch, from the states before and after
// it: the first frame (the neighbouring patch one cell on toward the hole), the
// short pause, and the second (the patch whole in the old hole, the new hole).
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace tesselor {

// `after` is `before` with the open patch moved one place by the board's rule.
void drawMove(Console& console, const GameState& before, const GameState& after);

}  // namespace tesselor

// The drawing of one move of the open patch, from the board after it and the
// open patch's places before and after: the first frame (the neighbouring
// patch one cell on toward the hole), the short pause, and the second (the
// patch whole in the old hole, the new hole).
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace tesselor {

// `board` is the board once the move is made: the open patch moved by the
// board's rule from `from` to `to`, one place away.
void drawMove(Console& console, const ColourGrid& board, PatchPosition from, PatchPosition to);

}  // namespace tesselor

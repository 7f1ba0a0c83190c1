// One move of the open patch: the edge bump, or the slide with its two frames.
#pragma once

#include "console/console.h"
#include "rules/board.h"
#include "rules/game_state.h"

namespace tesselor {

// One move or the edge bump; true when the move ends in a full match.
bool moveOpenPatch(Console& console, GameState& state, Direction direction);
void bumpTone(Console& console, const GameState& state);

}  // namespace tesselor

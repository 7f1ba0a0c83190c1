// The move loop: the keys of play in the order they are tested, and the sound
// switch with its notice.
#pragma once

#include "game/console.h"
#include "game/game_state.h"
#include "game/step.h"

namespace tesselor {

// Reads keys until a quit key (Quit), a match after a move (Match) or the skip
// key (Skip, with skipRequested set to 1). Waits for keys without spinning.
MoveLoopEnd runMoveLoop(Console& console, GameState& state);

void toggleSound(TextScreen& screen, GameState& state);

}  // namespace tesselor

// The move loop: the keys of play in the order they are tested, and the sound
// switch with its notice.
#pragma once

#include "game/console.h"
#include "game/game_state.h"
#include "game/step.h"

namespace tesselor {

// Reads keys until a quit key (Quit), or a match after a move or the skip key
// (Complete; the skip key sets skipRequested to 1). Waits for keys without spinning.
MoveLoopEnd runMoveLoop(Console& console, GameState& state);

void toggleSound(TextScreen& screen, GameState& state);

}  // namespace tesselor

// The move loop: the keys of play in the order they are tested, and the sound
// switch with its notice.
#pragma once

#include "console/console.h"
#include "game/play_aids.h"
#include "game/step.h"
#include "rules/game_state.h"

namespace tesselor {

// Reads keys until a quit key (Quit), or a match after a move or the skip key
// (Complete; the skip key sets skipRequested). Waits for keys without spinning.
// With aids, the moves and hints are counted, and H shows a hint when hints are on;
// without, H is a key like any other.
MoveLoopEnd runMoveLoop(Console& console, GameState& state, PlayAids* aids = nullptr);

void toggleSound(TextScreen& screen, GameState& state);

}  // namespace tesselor

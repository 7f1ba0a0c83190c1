// The move loop: keys during play, the slide of the open patch, the sound switch.
#pragma once

#include "game/console.h"
#include "game/game_state.h"
#include "game/step.h"

namespace tesselor {

enum class Direction { Up, Down, Left, Right };

// Reads keys until a quit key (Quit), a match after a move (Match) or the skip
// key (Skip, with skipRequested set to 1). Waits for keys without spinning.
MoveLoopEnd runMoveLoop(Console& console, GameState& state);

// One move or the edge bump; true when the move ends in a full match.
bool moveOpenPatch(Console& console, GameState& state, Direction direction);
void toggleSound(TextScreen& screen, GameState& state);
void bumpTone(Console& console, const GameState& state);

}  // namespace tesselor

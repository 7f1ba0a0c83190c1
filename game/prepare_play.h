// preparePlay: the start of play, for a new quilt or one resumed from a save.
#pragma once

#include "game/console.h"
#include "game/game_state.h"

namespace tesselor {

// The board on screen, the spare patch taken out and shown, the open patch
// blacked out. For a resumed quilt (resumePending 1) the board, the open patch
// and the spare patch are the save's, and the spare is not taken out again.
void preparePlay(Console& console, GameState& state);

}  // namespace tesselor

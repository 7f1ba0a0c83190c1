// preparePlay: the start of play, for a new quilt or one resumed from a save.
#pragma once

#include "game/console.h"
#include "game/game_state.h"

namespace tesselor {

struct SavedGame;

// The board on screen, the spare patch taken out and shown, the open patch
// blacked out. For a resumed quilt (resumePending 1) the board, the open patch
// and the spare patch come from `resumed`, which must then be given.
void preparePlay(Console& console, GameState& state, const SavedGame* resumed);

}  // namespace tesselor

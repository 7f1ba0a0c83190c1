// preparePlay: the start of play, for a new quilt or one resumed from a save.
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace tesselor {

// The board on screen, the spare patch taken out and shown, the open patch
// blacked out. For a resumed quilt (resumePending) the board, the open patch
// and the spare patch are the save's, and the spare is not taken out again.
void preparePlay(Console& console, GameState& state);

// What the start of play does to a new quilt's state: the spare patch is taken out
// at the open patch, whose cells then hold 0.
void takeOutSparePatch(GameState& state);

}  // namespace tesselor

// checkMatch: the end of a move's second frame, and the test whether the quilt is
// finished.
#pragma once

#include "console/text_screen.h"
#include "rules/game_state.h"

namespace tesselor {

// Draws the open patch, then compares the board with the target outside it.
bool checkMatch(TextScreen& screen, const GameState& state);

}  // namespace tesselor

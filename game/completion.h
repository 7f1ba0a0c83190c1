// The completion of a quilt.
#pragma once

#include "console/console.h"
#include "game/step.h"
#include "rules/game_state.h"

namespace tesselor {

// Announces the result, scores, waits for Enter, clears the quilt area; returns
// NextQuilt, or closes the quilt source and returns OpenQuiltData after a resumed quilt.
Step completeQuilt(Console& console, GameState& state);
// Where the flow goes once a quilt is done and Enter has been pressed.
Step stepAfterQuilt(Console& console, const GameState& state);

void matchTone(Console& console, const GameState& state);
void noMatchTone(Console& console, const GameState& state);

}  // namespace tesselor

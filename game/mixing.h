// mixBoard: lays the target's 36 patches on the board in random order.
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace tesselor {

void mixBoard(Console& console, GameState& state);

}  // namespace tesselor

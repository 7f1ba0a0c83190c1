// The congratulations screen after the 50th quilt.
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace tesselor {

// Closes the quilt source, shows the boxed message over rows 2-25, waits for any
// key, clears rows 2-25 and sets quiltNumber to 0 so the series starts over. Row 1
// and the total score are left alone.
void showCongratulations(Console& console, GameState& state);

}  // namespace tesselor

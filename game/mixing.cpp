// mixBoard: the mixing caption, then the deal of the target's 36 patches.
#include "game/mixing.h"

#include "game/quilt_display.h"
#include "rules/board.h"

namespace tesselor {

void mixBoard(Console& console, GameState& state) {
  showMixingCaption(console.screen);
  dealPatches(state.target, state.board, state.usedCells, console.random);
}

}  // namespace tesselor

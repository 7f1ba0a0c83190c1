// The start of play: the board on screen, the spare patch taken out and shown,
// and the open patch blacked out, for a new quilt or one resumed from a save.
#include "game/prepare_play.h"

#include "game/quilt_display.h"
#include "rules/board.h"

namespace tesselor {

void takeOutSparePatch(GameState& state) {
  state.spareColours = readPatch(state.board, state.openPatch);
  clearPatch(state.board, state.openPatch);
}

// A resumed quilt comes with its board, open patch and spare patch already in
// the game state; a new one has its spare taken out of the mixed board here.
void preparePlay(Console& console, GameState& state) {
  drawBoard(console.screen, state.board);
  console.pauses.longPause();
  showPlayInstructions(console.screen);
  if (state.resumePending) {
    clearPatch(state.board, state.openPatch);
  } else {
    takeOutSparePatch(state);
  }
  drawSparePatch(console.screen, state.spareColours);
  drawOpenPatch(console.screen, state.board, state.openPatch);
}

}  // namespace tesselor

// The start of play: the board on screen, the spare patch taken out and shown,
// and the open patch blacked out, for a new quilt or one resumed from a save.
#include "game/prepare_play.h"

#include <stdexcept>

#include "files/saved_game.h"
#include "game/board.h"
#include "game/quilt_display.h"

namespace tesselor {

namespace {

// A resumed board is taken over cell by cell as it is drawn, so it builds up on
// screen in the same order as a mixed one.
void drawStartingBoard(TextScreen& screen, GameState& state, const SavedGame* resumed) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      if (resumed) state.board.at(row, column) = resumed->board.at(row, column);
      drawBoardCell(screen, row, column, state.board.at(row, column));
    }
  }
}

}  // namespace

void preparePlay(Console& console, GameState& state, const SavedGame* resumed) {
  const bool resuming = state.resumePending == 1;
  if (resuming && !resumed) throw std::logic_error("preparePlay: a resumed quilt needs its save");
  drawStartingBoard(console.screen, state, resuming ? resumed : nullptr);
  if (resuming) {
    state.openRow = resumed->openRow;
    state.openCol = resumed->openCol;
    state.spareColours = resumed->spareColours;
  }
  console.pauses.longPause();
  showPlayInstructions(console.screen);
  if (!resuming) state.spareColours = readPatch(state.board, openPatchOf(state));
  drawSparePatch(console.screen, state.spareColours);
  clearPatch(state.board, openPatchOf(state));
  drawOpenPatch(console.screen, state);
}

}  // namespace tesselor

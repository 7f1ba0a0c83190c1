// The start of play: the board on screen, the spare patch taken out and shown,
// and the open patch blacked out, for a new quilt or one resumed from a save.
#include <stdexcept>

#include "files/saved_game.h"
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

void clearOpenPatch(GameState& state) {
  const int r = state.openRow;
  const int c = state.openCol;
  state.board.at(r, c) = 0;
  state.board.at(r, c + 1) = 0;
  state.board.at(r + 1, c) = 0;
  state.board.at(r + 1, c + 1) = 0;
}

}  // namespace

void takeOutSparePatch(GameState& state) {
  const int r = state.openRow;
  const int c = state.openCol;
  state.spareColours = {state.board.at(r, c), state.board.at(r, c + 1), state.board.at(r + 1, c),
                        state.board.at(r + 1, c + 1)};
  clearOpenPatch(state);
}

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
  if (resuming) {
    clearOpenPatch(state);
  } else {
    takeOutSparePatch(state);
  }
  drawSparePatch(console.screen, state.spareColours);
  drawOpenPatch(console.screen, state);
}

}  // namespace tesselor

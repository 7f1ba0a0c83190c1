// The two frames of a move, each drawn from one of the pair of states.
#include "game/move_drawing.h"

#include <array>
#include <cstddef>

#include "console/colours.h"
#include "game/quilt_display.h"
#include "game/screen_shapes.h"
#include "rules/board.h"

namespace tesselor {

namespace {

// A board place as an offset from the open patch's top-left cell.
struct Offset {
  int row;
  int column;
};

// Frame 1 draws at `place` the colour the board holds at `source`; a cell that
// the sliding patch has left behind has no source and is drawn black.
struct FrameCell {
  Offset place;
  bool black;
  Offset source;
};

constexpr FrameCell shifted(Offset place, Offset source) {
  return {place, false, source};
}
constexpr FrameCell black(Offset place) {
  return {place, true, {}};
}

using Frame = std::array<FrameCell, 6>;

// The patch drawn one cell nearer the hole, in the order the player sees it move.
constexpr Frame kUpFrame{
    shifted({0, 0}, {-1, 0}),  shifted({0, 1}, {-1, 1}), shifted({-1, 0}, {-2, 0}),
    shifted({-1, 1}, {-2, 1}), black({-2, 0}),           black({-2, 1})};
constexpr Frame kDownFrame{shifted({1, 0}, {2, 0}), shifted({1, 1}, {2, 1}),
                           shifted({2, 0}, {3, 0}), shifted({2, 1}, {3, 1}),
                           black({3, 0}),           black({3, 1})};
constexpr Frame kLeftFrame{shifted({0, 0}, {0, -1}), shifted({0, -1}, {0, -2}),
                           shifted({1, 0}, {1, -1}), shifted({1, -1}, {1, -2}),
                           black({0, -2}),           black({1, -2})};
constexpr Frame kRightFrame{shifted({0, 1}, {0, 2}), shifted({0, 2}, {0, 3}),
                            shifted({1, 1}, {1, 2}), shifted({1, 2}, {1, 3}),
                            black({0, 3}),           black({1, 3})};

// The first frame of the move from `from` to `to`, one patch apart.
const Frame& firstFrame(PatchPosition from, PatchPosition to) {
  if (to.row < from.row) return kUpFrame;
  if (to.row > from.row) return kDownFrame;
  if (to.column < from.column) return kLeftFrame;
  return kRightFrame;
}

void drawFirstFrame(TextScreen& screen, const GameState& before, const Frame& frame) {
  const int r = before.openPatch.row;
  const int c = before.openPatch.column;
  for (const FrameCell& cell : frame) {
    const int colour =
        cell.black ? kBlack : before.board.at(r + cell.source.row, c + cell.source.column);
    drawBoardCell(screen, r + cell.place.row, c + cell.place.column, colour);
  }
}

// Clears the row of the previous result message and the first instruction line.
void blankMessageRows(TextScreen& screen) {
  screen.setColours(kLightGrey, kBlack);
  for (int row : {kMessageRow, kFirstInstructionRow - 1, kFirstInstructionRow}) {
    writeBlanks(screen, row, 1, kPlayColumns);
  }
}

}  // namespace

// The second frame ends on the new hole, so the last colour set is its black.
void drawMove(Console& console, const GameState& before, const GameState& after) {
  drawFirstFrame(console.screen, before, firstFrame(before.openPatch, after.openPatch));
  console.pauses.shortPause();
  drawOpenPatch(console.screen, after.board, before.openPatch);  // the old hole, now the patch
  blankMessageRows(console.screen);
  drawOpenPatch(console.screen, after.board, after.openPatch);
}

}  // namespace tesselor

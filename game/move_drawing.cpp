// The two frames of a move, drawn from the board the move has made.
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

// The board is the one after the move, which has carried the sliding patch
// from `to` into the old hole: the colour a source held is now `from - to` on.
void drawFirstFrame(TextScreen& screen, const ColourGrid& board, PatchPosition from,
                    PatchPosition to, const Frame& frame) {
  const int r = from.row;
  const int c = from.column;
  const int shiftRow = from.row - to.row;
  const int shiftColumn = from.column - to.column;
  for (const FrameCell& cell : frame) {
    const int colour =
        cell.black ? kBlack
                   : board.at(r + cell.source.row + shiftRow, c + cell.source.column + shiftColumn);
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
void drawMove(Console& console, const ColourGrid& board, PatchPosition from, PatchPosition to) {
  drawFirstFrame(console.screen, board, from, to, firstFrame(from, to));
  console.pauses.shortPause();
  drawOpenPatch(console.screen, board, from);  // the old hole, now the patch
  blankMessageRows(console.screen);
  drawOpenPatch(console.screen, board, to);
}

}  // namespace tesselor

// One move of the open patch: the edge bump, or the two-frame slide of the
// neighbouring patch into the hole, followed by the match check.
#include "game/moves.h"

#include <array>
#include <cstddef>

#include "game/match_check.h"
#include "game/quilt_display.h"

namespace tesselor {

namespace {

constexpr int kBumpFrequency = 40;
constexpr float kBumpTicks = 2;
constexpr int kEdgeStart = 1;
constexpr int kEdgeEnd = kGridSize - 1;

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

struct MoveRule {
  bool vertical;     // the edge is tested on the open row, else on the open column
  int edge;          // the value at which this move would leave the board
  Offset neighbour;  // top-left of the patch that slides into the hole
  Frame firstFrame;
};

// In the order of Direction.
constexpr std::array<MoveRule, 4> kMoveRules{{
    {true, kEdgeStart, {-2, 0}, kUpFrame},
    {true, kEdgeEnd, {2, 0}, kDownFrame},
    {false, kEdgeStart, {0, -2}, kLeftFrame},
    {false, kEdgeEnd, {0, 2}, kRightFrame},
}};

void drawFirstFrame(TextScreen& screen, const GameState& state, const Frame& frame) {
  const int r = state.openRow;
  const int c = state.openCol;
  for (const FrameCell& cell : frame) {
    const int colour = cell.black ? 0 : state.board.at(r + cell.source.row, c + cell.source.column);
    drawBoardCell(screen, r + cell.place.row, c + cell.place.column, colour);
  }
}

// The patch cells in the order the hole is filled and emptied: top-left, down,
// across, up.
constexpr std::array<Offset, 4> kPatchCells{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

void slideIntoHole(GameState& state, Offset neighbour) {
  const int r = state.openRow;
  const int c = state.openCol;
  for (Offset cell : kPatchCells) {
    state.board.at(r + cell.row, c + cell.column) =
        state.board.at(r + neighbour.row + cell.row, c + neighbour.column + cell.column);
  }
}

void emptyOpenPatch(GameState& state) {
  for (Offset cell : kPatchCells) {
    state.board.at(state.openRow + cell.row, state.openCol + cell.column) = 0;
  }
}

// Clears the row of the previous result message and the first instruction line.
void blankMessageRows(TextScreen& screen) {
  screen.setColours(7, 0);
  for (int row : {kMessageRow, kFirstInstructionRow - 1, kFirstInstructionRow}) {
    writeBlanks(screen, row, 1, kPlayColumns);
  }
}

}  // namespace

void bumpTone(Console& console, const GameState& state) {
  if (state.soundOn == 1) console.speaker.playTone(kBumpFrequency, kBumpTicks);
}

bool moveOpenPatch(Console& console, GameState& state, Direction direction) {
  const MoveRule& rule = kMoveRules[static_cast<std::size_t>(direction)];
  if ((rule.vertical ? state.openRow : state.openCol) == rule.edge) {
    bumpTone(console, state);
    return false;
  }
  drawFirstFrame(console.screen, state, rule.firstFrame);
  console.pauses.shortPause();
  slideIntoHole(state, rule.neighbour);
  drawOpenPatch(console.screen, state);
  state.openRow += rule.neighbour.row;
  state.openCol += rule.neighbour.column;
  emptyOpenPatch(state);
  blankMessageRows(console.screen);
  return checkMatch(console.screen, state);
}

}  // namespace tesselor

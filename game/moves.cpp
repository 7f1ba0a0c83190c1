// One move of the open patch: the edge bump, or the two-frame slide of the
// neighbouring patch into the hole, followed by the match check.
#include "game/moves.h"

#include <array>
#include <cstddef>

#include "console/colours.h"
#include "game/match_check.h"
#include "game/quilt_display.h"
#include "game/screen_shapes.h"
#include "rules/board.h"

namespace tesselor {

namespace {

constexpr int kBumpFrequency = 40;
constexpr float kBumpTicks = 2;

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

// In the order of Direction.
constexpr std::array<Frame, 4> kFirstFrames{kUpFrame, kDownFrame, kLeftFrame, kRightFrame};

void drawFirstFrame(TextScreen& screen, const GameState& state, const Frame& frame) {
  const int r = state.openPatch.row;
  const int c = state.openPatch.column;
  for (const FrameCell& cell : frame) {
    const int colour =
        cell.black ? kBlack : state.board.at(r + cell.source.row, c + cell.source.column);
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

void bumpTone(Console& console, const GameState& state) {
  if (state.soundOn) console.speaker.playTone(kBumpFrequency, kBumpTicks);
}

// The rule itself is the board's; around it come the bump, the first frame (the
// patch one cell on) and the second (the patch in the hole, then the new hole).
bool moveOpenPatch(Console& console, GameState& state, Direction direction) {
  PatchPosition open = state.openPatch;
  if (!neighbourPatch(open, direction)) {
    bumpTone(console, state);
    return false;
  }
  drawFirstFrame(console.screen, state, kFirstFrames[static_cast<std::size_t>(direction)]);
  console.pauses.shortPause();
  slideOpenPatch(state.board, open, direction);
  drawOpenPatch(console.screen, state);  // the old place, now holding the patch
  state.openPatch = open;
  blankMessageRows(console.screen);
  return checkMatch(console.screen, state);
}

}  // namespace tesselor

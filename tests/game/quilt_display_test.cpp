// The play screen: status fields, frames, quilt cells, caption, instruction lines,
// spare and open patches, and the start of play for new and resumed quilts.
#include "game/quilt_display.h"

#include <gtest/gtest.h>

#include <string>

#include "console/failure.h"
#include "game/mixing.h"
#include "game/prepare_play.h"
#include "tests/game/play_screen_fixture.h"

namespace tesselor::testing {
namespace {

// Foreground 8 on background 7, without blinking.
const Attribute kStatusColours{8, 7, false};
// Exactly 40 characters. The colons stand at columns 9, 20 and 36, which puts the points field at
// columns 21 to 23 and the total at 37 to 40.
const std::string kLabel = " QUILT #:    POINTS:    TOTAL SCORE:    ";

TEST(StatusLine, LabelFillsRowOneInDarkGreyOnLightGrey) {
  PlayConsole pc;
  drawStatusLine(pc.screen);
  EXPECT_EQ(pc.screen.rowText(1), kLabel);
  EXPECT_TRUE(sliceHas(pc.screen, 1, 1, 40, kStatusColours));
  // A line end after the fortieth character would have moved the cursor to row 2.
  EXPECT_EQ(pc.screen.cursorRow(), 1);  // no line end
}

struct NumberCase {
  int number;
  std::string columns8to13;  // the "#", then the field from the colon's column on
};

TEST(StatusLine, QuiltNumberStartsOnTheColonAndEndsTheLine) {
  // The number is written from column 9, over the colon, with a blank before its digits: 7 lands
  // in column 10 and 50 in columns 10 and 11.
  for (const NumberCase& c : {NumberCase{7, "# 7   "}, NumberCase{50, "# 50  "}}) {
    SCOPED_TRACE(c.number);
    PlayConsole pc;
    drawStatusLine(pc.screen);
    // Other colours are set first so that the check fails if the field is drawn in whatever
    // colours happen to be current.
    pc.screen.setColours(2, 0);
    showQuiltNumber(pc.screen, c.number);
    EXPECT_EQ(rowSlice(pc.screen, 1, 8, 6), c.columns8to13);
    EXPECT_TRUE(sliceHas(pc.screen, 1, 9, 4, kStatusColours));
    EXPECT_EQ(pc.screen.cursorRow(), 2);
    EXPECT_EQ(pc.screen.cursorColumn(), 1);
  }
}

TEST(StatusLine, OneDigitAfterTwoLeavesNoDigitBehind) {
  PlayConsole pc;
  drawStatusLine(pc.screen);
  showQuiltNumber(pc.screen, 50);
  // The 0 of 50 stood in column 11, so the shorter number must write a blank there.
  showQuiltNumber(pc.screen, 1);
  EXPECT_EQ(rowSlice(pc.screen, 1, 9, 5), " 1   ");
}

TEST(StatusLine, PointsAndTotalStandRightAlignedInTheirFields) {
  PlayConsole pc;
  drawStatusLine(pc.screen);
  EXPECT_EQ(rowSlice(pc.screen, 1, 37, 4), "    ");  // blank until first written
  pc.screen.setColours(2, 0);
  showQuiltPoints(pc.screen, 5);
  showTotalScore(pc.screen, 0);
  EXPECT_EQ(rowSlice(pc.screen, 1, 21, 3), "  5");
  EXPECT_EQ(rowSlice(pc.screen, 1, 37, 4), "   0");
  EXPECT_TRUE(sliceHas(pc.screen, 1, 21, 3, kStatusColours));
  EXPECT_TRUE(sliceHas(pc.screen, 1, 37, 4, kStatusColours));
  showQuiltPoints(pc.screen, 120);
  showTotalScore(pc.screen, 9999);
  // Three and four digits fill their fields completely, right up to the colons, and must neither
  // spill over nor shift the labels. Column 24 stays blank between them.
  EXPECT_EQ(pc.screen.rowText(1), " QUILT #:    POINTS:120 TOTAL SCORE:9999");
}

// A frame is 14 cells a side around a 12 by 12 quilt. With origin column 24 the ring runs from
// column 24 to 37 and the quilt fills columns 25 to 36, rows 7 to 18.
bool onFrameRing(int row, int column, int originColumn) {
  const bool inBox = row >= 6 && row <= 19 && column >= originColumn && column <= originColumn + 13;
  const bool onEdge =
      row == 6 || row == 19 || column == originColumn || column == originColumn + 13;
  return inBox && onEdge;
}

TEST(Frames, AreRingsOfBlanksOnLightGreyThatKeepTheForeground) {
  PlayConsole pc;
  pc.screen.setColours(3, 0);
  const TextScreen before = pc.screen;
  drawFrames(pc.screen);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
      if (onFrameRing(row, column, 5) || onFrameRing(row, column, 24)) {
        EXPECT_EQ(pc.screen.cell(row, column), (Cell{' ', {3, 7, false}}));
      } else {
        // Both the inside of the frames and everything around them must be left as they were.
        EXPECT_EQ(pc.screen.cell(row, column), before.cell(row, column));
      }
    }
  }
  EXPECT_EQ(pc.screen.foreground(), 3);
  // The light grey background remains set, so whatever is drawn next inherits it unless it sets
  // its own.
  EXPECT_EQ(pc.screen.background(), 7);
}

TEST(Frames, DrawnAgainLeaveBothQuiltsAlone) {
  PlayConsole pc;
  GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 5, 5);
  showInPlay(pc.screen, state);
  const TextScreen before = pc.screen;
  drawFrames(pc.screen);
  // Only the rings are written again (with whatever foreground is current).
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) {
      if (onFrameRing(row, column, 5) || onFrameRing(row, column, 24)) continue;
      EXPECT_EQ(pc.screen.cell(row, column), before.cell(row, column)) << row << "," << column;
    }
  }
}

TEST(QuiltCells, LandAtTheirOriginsAsBlocksOverTheCurrentBackground) {
  struct Corner {
    int row, column;
  };
  // The four corners catch swapped coordinates and off-by-one origins: cell (1, 12) of the board
  // must land at screen row 7, column 36.
  for (Corner c : {Corner{1, 1}, Corner{1, 12}, Corner{12, 1}, Corner{12, 12}}) {
    PlayConsole pc;
    pc.screen.setColours(7, 7);
    drawTargetCell(pc.screen, c.row, c.column, 9);
    drawBoardCell(pc.screen, c.row, c.column, 20);  // a blinking colour
    EXPECT_EQ(pc.screen.cell(6 + c.row, 5 + c.column), (Cell{219, {9, 7, false}}));
    // Colour 20 is 16 + 4: the 16 becomes the blink flag and 4 remains as foreground. The
    // background 7 comes from the current colours.
    EXPECT_EQ(pc.screen.cell(6 + c.row, 24 + c.column), (Cell{219, {4, 7, true}}));
  }
}

TEST(QuiltCells, TargetCellHidesTheCursorBoardCellLeavesIt) {
  PlayConsole pc;
  // The third argument turns the cursor on. The board cell has to be drawn first, because the
  // target cell hides the cursor and would mask the difference.
  pc.screen.locate(1, 1, 1);
  drawBoardCell(pc.screen, 3, 3, 1);
  EXPECT_TRUE(pc.screen.cursorVisible());
  drawTargetCell(pc.screen, 3, 3, 1);
  EXPECT_FALSE(pc.screen.cursorVisible());
}

TEST(QuiltCells, AColourTheScreenRefusesIsARuntimeFailure) {
  PlayConsole pc;
  try {
    // Colours run from 0 to 31 with blinking included, so 32 is the first one refused.
    drawBoardCell(pc.screen, 1, 1, 32);
    // Reached only if no exception was thrown; without it the test would pass silently.
    FAIL() << "no failure";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.code(), kIllegalFunctionCall);
  }
}

TEST(MixingCaption, BlinksGreyOnBlackInTheBoardFrameThenEndsTheLine) {
  PlayConsole pc;
  showMixingCaption(pc.screen);
  // The caption covers columns 27 to 34, inside the board frame, with a blank on each side. Row 12
  // is board row 6.
  EXPECT_EQ(rowSlice(pc.screen, 12, 27, 8), " MIXING ");
  EXPECT_TRUE(sliceHas(pc.screen, 12, 28, 6, Attribute{7, 0, true}));
  EXPECT_EQ(pc.screen.cursorRow(), 13);
  EXPECT_EQ(pc.screen.cursorColumn(), 1);
}

TEST(PlayInstructions, BothLinesVerbatimAndNothingScrolls) {
  PlayConsole pc;
  drawStatusLine(pc.screen);
  showPlayInstructions(pc.screen);
  EXPECT_EQ(pc.screen.rowText(23), "   USE ARROW KEYS TO MOVE OPEN PATCH    ");
  EXPECT_TRUE(sliceHas(pc.screen, 23, 1, 40, Attribute{7, 0, false}));
  EXPECT_EQ(pc.screen.rowText(25), "     PRESS Q OR [ESC] TO SAVE/EXIT      ");
  EXPECT_TRUE(sliceHas(pc.screen, 25, 1, 40, kStatusColours));
  // Filling the last column of the bottom row can scroll a text screen. The label still on row 1
  // shows that it did not.
  EXPECT_EQ(pc.screen.rowText(1), kLabel);
  EXPECT_EQ(pc.screen.rowText(24), std::string(40, ' '));
}

TEST(SparePatch, ShowsItsFourColoursLeftOfTheBoardFrame) {
  PlayConsole pc;
  drawSparePatch(pc.screen, {1, 2, 3, 4});
  // The spare stands on the same screen rows as board patch (11, 1), which begins at column 25 on
  // the other side of the frame.
  EXPECT_EQ(blockColour(pc.screen, 17, 21), 1);
  EXPECT_EQ(blockColour(pc.screen, 17, 22), 2);
  EXPECT_EQ(blockColour(pc.screen, 18, 21), 3);
  EXPECT_EQ(blockColour(pc.screen, 18, 22), 4);
}

TEST(OpenPatch, DrawsTheBoardColoursThereGoingRoundThePatch) {
  PlayConsole pc;
  GameState state;
  state.board = distinctQuilt();
  state.openPatch = {5, 7};
  // Nothing else has been drawn, so cells outside the patch must read -1, meaning no block.
  drawOpenPatch(pc.screen, state.board, state.openPatch);
  for (int row = 1; row <= 12; ++row) {
    for (int column = 1; column <= 12; ++column) {
      const bool inPatch = (row == 5 || row == 6) && (column == 7 || column == 8);
      EXPECT_EQ(boardColourShown(pc.screen, row, column),
                inPatch ? state.board.at(row, column) : -1);
    }
  }
  // The last cell drawn is the top-right one: down, across, then up.
  EXPECT_EQ(pc.screen.cursorRow(), 6 + 5);
  // Cell (5, 8) is screen row 11, column 32, so the cursor rests at column 33.
  EXPECT_EQ(pc.screen.cursorColumn(), 24 + 8 + 1);
}

// The board is left for mixBoard to fill, and the open patch is the bottom-left one.
GameState loadedNewQuilt() {
  GameState state;
  state.patchSize = 2;
  state.soundOn = true;
  state.target = distinctQuilt();
  state.openPatch = {11, 1};
  return state;
}

TEST(PreparePlay, NewQuiltShowsTheMixedBoardThenTakesOutTheSparePatch) {
  PlayConsole pc;
  GameState state = loadedNewQuilt();
  drawFrames(pc.screen);
  mixBoard(pc.console, state);
  ASSERT_EQ(rowSlice(pc.screen, 12, 28, 6), "MIXING");
  // Copied now because preparePlay blanks the open patch in the state's board.
  const ColourGrid mixed = state.board;

  preparePlay(pc.console, state);

  // The pause comes after the whole board, open patch included, and before the rest.
  EXPECT_EQ(pc.longPauses, 1);
  // The presenter copies the screen at the pause, so this frame holds what was drawn before it and
  // the live screen holds what came after.
  ASSERT_EQ(pc.presenter.frames.size(), 1u);
  const TextScreen& atPause = pc.presenter.frames[0];
  EXPECT_EQ(boardShown(atPause), mixed);
  EXPECT_EQ(atPause.rowText(23), std::string(40, ' '));
  EXPECT_EQ(blockColour(atPause, 17, 21), -1);

  // The spare must come from the mixed board and not from the target, whose (11, 1) patch may lie
  // elsewhere by now.
  const Patch spare = patchAt(mixed, 11, 1);
  EXPECT_EQ(state.spareColours, spare);
  EXPECT_EQ(blockColour(pc.screen, 17, 21), spare[0]);
  EXPECT_EQ(blockColour(pc.screen, 17, 22), spare[1]);
  EXPECT_EQ(blockColour(pc.screen, 18, 21), spare[2]);
  EXPECT_EQ(blockColour(pc.screen, 18, 22), spare[3]);

  ColourGrid expected = mixed;
  setPatch(expected, 11, 1, {0, 0, 0, 0});
  EXPECT_EQ(state.board, expected);
  EXPECT_EQ(boardShown(pc.screen), expected);      // black at rows 17-18, columns 25-26
  for (int column = 28; column <= 33; ++column) {  // board row 6 over the caption
    // Screen columns 28 to 33 are board columns 4 to 9, where the caption's letters stood; blocks
    // must have replaced all six.
    EXPECT_EQ(blockColour(pc.screen, 12, column), mixed.at(6, column - 24));
  }
  EXPECT_EQ(pc.screen.rowText(23), "   USE ARROW KEYS TO MOVE OPEN PATCH    ");
  EXPECT_EQ(pc.screen.rowText(25), "     PRESS Q OR [ESC] TO SAVE/EXIT      ");
}

// The save's board, open patch and spare are in the game state already: the
// board is shown as it is and the spare is not taken out of it again.
TEST(PreparePlay, ResumedQuiltKeepsTheSavesOpenPatchAndSpare) {
  PlayConsole pc;
  GameState state = loadedNewQuilt();
  state.resumePending = true;
  state.board = distinctQuilt();
  // A place other than the (11, 1) of a new quilt, so that a reset of the open patch would be
  // noticed.
  state.openPatch = {3, 9};
  // These differ on purpose from the board's own patch at (3, 9), which is {11, 1, 11, 5}. Taking
  // the spare out of the board again would put those colours here.
  state.spareColours = {2, 4, 6, 8};
  const ColourGrid saved = state.board;
  drawFrames(pc.screen);

  preparePlay(pc.console, state);

  ASSERT_EQ(pc.presenter.frames.size(), 1u);
  // At the pause the open patch still shows the colours in the state's board; it turns black
  // afterwards, as with a new quilt.
  EXPECT_EQ(boardShown(pc.presenter.frames[0]), saved);
  ColourGrid expected = saved;
  setPatch(expected, 3, 9, {0, 0, 0, 0});
  EXPECT_EQ(state.board, expected);
  EXPECT_EQ(boardShown(pc.screen), expected);
  EXPECT_EQ(state.openPatch.row, 3);
  EXPECT_EQ(state.openPatch.column, 9);
  EXPECT_EQ(state.spareColours, (SpareColours{2, 4, 6, 8}));
  EXPECT_EQ(blockColour(pc.screen, 17, 21), 2);
  EXPECT_EQ(blockColour(pc.screen, 18, 22), 8);
  // Row 12 is where the mixing caption goes, so finding no M there means a resumed quilt was not
  // given one.
  EXPECT_EQ(pc.screen.rowText(12).find('M'), std::string::npos);
}

}  // namespace
}  // namespace tesselor::testing

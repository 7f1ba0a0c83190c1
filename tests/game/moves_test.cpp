// Moves: the two-frame slide in each direction, the edge bump, the keys of the
// move loop in their order, and the sound switch with its notice.
#include "game/moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/move_loop.h"
#include "tests/game/play_screen_fixture.h"

namespace tesselor::testing {
namespace {

// The step is the way the hole travels; the patch slides the opposite way. Patches are two cells
// wide, so the neighbour's corner lies two steps from the hole's.
struct Arrow {
  Direction direction;
  int row, column;  // one step in the arrow's direction
  std::string key;
};

const Arrow kUp{Direction::Up, -1, 0, extendedKey(kScanUp)};
const Arrow kDown{Direction::Down, 1, 0, extendedKey(kScanDown)};
const Arrow kLeft{Direction::Left, 0, -1, extendedKey(kScanLeft)};
const Arrow kRight{Direction::Right, 0, 1, extendedKey(kScanRight)};

// The top and left arguments are the patch's upper-left cell, in the 1-based coordinates of the
// grid.
bool inPatch(int row, int column, int top, int left) {
  return row >= top && row <= top + 1 && column >= left && column <= left + 1;
}

// Frame 1 seen as the player sees it: the neighbour shifted one cell toward the
// hole, black wherever no neighbour cell has arrived.
ColourGrid expectedFirstFrame(const ColourGrid& shown, const GameState& before, const Arrow& a) {
  // Starting from the shown grid leaves everything outside the two patches as it was, so a stray
  // write elsewhere fails the comparison.
  ColourGrid frame = shown;
  const int nRow = before.openPatch.row + 2 * a.row;
  const int nCol = before.openPatch.column + 2 * a.column;
  for (int row = 1; row <= 12; ++row) {
    for (int column = 1; column <= 12; ++column) {
      if (!inPatch(row, column, nRow, nCol) &&
          !inPatch(row, column, before.openPatch.row, before.openPatch.column))
        continue;
      // Each cell takes its colour from one step further along the arrow. For Up with the hole at
      // (5, 5), cell (5, 5) shows what was at (4, 5) and (4, 5) what was at (3, 5). Cells (3, 5)
      // and (6, 5) find no neighbour cell there and turn black.
      const int fromRow = row + a.row;
      const int fromColumn = column + a.column;
      frame.at(row, column) =
          inPatch(fromRow, fromColumn, nRow, nCol) ? before.board.at(fromRow, fromColumn) : 0;
    }
  }
  return frame;
}

// The board after the move: the neighbour whole in the old hole, black where it was.
ColourGrid expectedBoardAfter(const GameState& before, const Arrow& a) {
  ColourGrid board = before.board;
  const int nRow = before.openPatch.row + 2 * a.row;
  const int nCol = before.openPatch.column + 2 * a.column;
  // The patch is read from the untouched earlier state, so blanking its old place next cannot lose
  // it.
  setPatch(board, before.openPatch.row, before.openPatch.column, patchAt(before.board, nRow, nCol));
  setPatch(board, nRow, nCol, {0, 0, 0, 0});
  return board;
}

// Puts text in odd colours on rows 3 and 22 and the instructions on 23 and 25. A slide must blank
// the first three rows and keep row 25, while a bump or a quit must leave all four.
void fillMessageRows(TextScreen& screen) {
  screen.setColours(4, 0);
  screen.locate(3, 18);
  screen.printText("MATCH!", false);
  screen.setColours(2, 5);
  screen.locate(22, 1);
  screen.printText(std::string(40, 'x'), false);
  showPlayInstructions(screen);
}

// The last cell drawn is observed through the cursor, which pins the drawing order as well as the
// picture.
struct SlideCase {
  Arrow arrow;
  int lastRow, lastColumn;  // board cell drawn last in frame 1
};

TEST(MoveOpenPatch, SlidesTheNeighbourIntoTheHoleInTwoFrames) {
  // The hole is at (5, 5), so all four neighbours exist. In each case the last cell lies on the
  // neighbour's far edge, in the strip that turns black: for Up the neighbour covers rows 3 and 4,
  // and the last cell is (3, 6).
  const std::vector<SlideCase> cases{{kUp, 3, 6}, {kDown, 8, 6}, {kLeft, 6, 3}, {kRight, 6, 8}};
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.arrow.key[1]);
    PlayConsole pc;
    GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 5, 5);
    showInPlay(pc.screen, state);
    fillMessageRows(pc.screen);
    // State and screen are copied because the move changes both and the expectations are computed
    // from the old ones.
    const GameState before = state;
    const TextScreen shownBefore = pc.screen;

    // The board started equal to the target, so moving a patch away from its place cannot report a
    // match.
    EXPECT_FALSE(moveOpenPatch(pc.console, state, c.arrow.direction));

    ASSERT_EQ(pc.shortPauses, 1);
    // The presenter copies the screen at the pause between the two frames, so this single entry is
    // frame 1 and the live screen is frame 2.
    ASSERT_EQ(pc.presenter.frames.size(), 1u);
    const TextScreen& first = pc.presenter.frames[0];
    EXPECT_EQ(boardShown(first), expectedFirstFrame(boardShown(shownBefore), before, c.arrow));
    // Writing a cell leaves the cursor one column to its right. For Up the last cell (3, 6) is
    // screen row 9, column 30, so the cursor is at column 31.
    EXPECT_EQ(first.cursorRow(), 6 + c.lastRow);
    EXPECT_EQ(first.cursorColumn(), 24 + c.lastColumn + 1);
    // The instruction line is still there at the pause; the message rows are blanked only with the
    // second frame.
    EXPECT_EQ(first.rowText(23), shownBefore.rowText(23));

    const ColourGrid after = expectedBoardAfter(before, c.arrow);
    EXPECT_EQ(state.board, after);
    EXPECT_EQ(boardShown(pc.screen), after);
    // The hole moves a whole patch, two cells, along the arrow: Up takes it from row 5 to row 3.
    EXPECT_EQ(state.openPatch.row, 5 + 2 * c.arrow.row);
    EXPECT_EQ(state.openPatch.column, 5 + 2 * c.arrow.column);
    // The spare belongs to the quilt rather than to the hole's position, so a slide must not
    // change it.
    EXPECT_EQ(state.spareColours, before.spareColours);
    for (int row : {3, 22, 23}) {
      EXPECT_EQ(pc.screen.rowText(row), std::string(40, ' ')) << row;
      // Checking colours too catches rows blanked with leftover colours, since row 22 was filled
      // on background 5.
      EXPECT_TRUE(sliceHas(pc.screen, row, 1, 40, Attribute{7, 0, false})) << row;
    }
    EXPECT_EQ(pc.screen.rowText(25), shownBefore.rowText(25));
    EXPECT_EQ(pc.screen.background(), 0);  // the foreground is the hole's black by now
    EXPECT_TRUE(pc.tones.empty());
  }
}

struct EdgeCase {
  Arrow arrow;
  int openRow, openCol;
};

TEST(MoveOpenPatch, AtTheEdgeOnlyBumpsAndOnlyWithSound) {
  // Each arrow is tried against its own edge, and the corner (11, 1) against both of the edges
  // that meet there.
  const std::vector<EdgeCase> cases{{kUp, 1, 5},     {kDown, 11, 5}, {kLeft, 5, 1},
                                    {kRight, 5, 11}, {kDown, 11, 1}, {kLeft, 11, 1}};
  for (const EdgeCase& c : cases) {
    for (bool sound : {true, false}) {
      SCOPED_TRACE(std::to_string(c.openRow) + "," + std::to_string(c.openCol) + " sound " +
                   std::to_string(sound));
      PlayConsole pc;
      // The board already matches: a match check, if one ran, would say so.
      GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), c.openRow, c.openCol);
      // Set after stateInPlay, which turns sound on.
      state.soundOn = sound;
      showInPlay(pc.screen, state);
      fillMessageRows(pc.screen);
      const TextScreen shownBefore = pc.screen;
      const GameState before = state;

      EXPECT_FALSE(moveOpenPatch(pc.console, state, c.arrow.direction));

      expectSameScreen(pc.screen, shownBefore);
      EXPECT_EQ(state.board, before.board);
      EXPECT_EQ(state.openPatch.row, c.openRow);
      EXPECT_EQ(state.openPatch.column, c.openCol);
      EXPECT_EQ(pc.shortPauses, 0);
      // The bump is one tone of frequency 40 for 2 ticks. With sound off nothing may reach the
      // speaker, not even a silent tone.
      EXPECT_EQ(pc.tones, sound ? std::vector<Tone>{toneOf(40, 2)} : std::vector<Tone>{});
    }
  }
}

TEST(MoveOpenPatch, AMoveAndItsOppositePutEverythingBack) {
  for (auto [there, back] : {std::pair{kUp, kDown}, std::pair{kLeft, kRight}}) {
    PlayConsole pc;
    // From (7, 3) the hole has a neighbour on every side, so both moves of each pair are real
    // slides and not bumps.
    GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 7, 3);
    showInPlay(pc.screen, state);
    const ColourGrid boardBefore = state.board;
    const ColourGrid shownBefore = boardShown(pc.screen);
    moveOpenPatch(pc.console, state, there.direction);
    moveOpenPatch(pc.console, state, back.direction);
    EXPECT_EQ(state.board, boardBefore);
    EXPECT_EQ(boardShown(pc.screen), shownBefore);
    EXPECT_EQ(state.openPatch.row, 7);
    EXPECT_EQ(state.openPatch.column, 3);
  }
}

// A quilt one move from done: the target's (5, 5) patch sits at (3, 5) above the
// hole at (5, 5), so sliding it down leaves only the new hole at (3, 5) unmatched.
GameState oneUpFromDone() {
  const ColourGrid target = distinctQuilt();
  ColourGrid board = target;
  // The board now holds the target's (5, 5) patch twice. stateInPlay then blanks the copy at (5,
  // 5), leaving one copy and no (3, 5) patch.
  setPatch(board, 3, 5, patchAt(target, 5, 5));
  GameState state = stateInPlay(target, board, 5, 5);
  // stateInPlay took the spare from the board's (5, 5), which here is the duplicate. The patch
  // really missing is the target's (3, 5), so the spare is corrected by hand.
  state.spareColours = patchAt(target, 3, 5);
  return state;
}

TEST(MoveOpenPatch, ReportsAMatchOnceTheSlideCompletesTheQuilt) {
  PlayConsole pc;
  GameState state = oneUpFromDone();
  showInPlay(pc.screen, state);
  // The hole's own cells are black and differ from the target, so a match has to be judged without
  // them.
  EXPECT_TRUE(moveOpenPatch(pc.console, state, Direction::Up));
  // The missing patch is not filled in by the move itself; the hole stays black after the match is
  // reported.
  for (auto [row, column] : {std::pair{3, 5}, {3, 6}, {4, 5}, {4, 6}})
    EXPECT_EQ(boardColourShown(pc.screen, row, column), 0);
}

TEST(RunMoveLoop, ArrowsMoveUntilAMatchEndsTheLoop) {
  PlayConsole pc;
  GameState state = oneUpFromDone();
  showInPlay(pc.screen, state);
  // Left and right take the hole from (5, 5) to (5, 3) and back, then up completes the quilt. That
  // is three slides, so three short pauses, and the loop must end before reading "q".
  for (const std::string& key : {kLeft.key, kRight.key, kUp.key, std::string("q")})
    pc.keys.type(key);
  EXPECT_EQ(runMoveLoop(pc.console, state), MoveLoopEnd::Complete);
  // A finish and a skip both return Complete; this flag is what tells them apart.
  EXPECT_FALSE(state.skipRequested);
  EXPECT_EQ(pc.shortPauses, 3);
  EXPECT_EQ(pc.keys.script.keys.size(), 1u);  // the quit key is still waiting
  EXPECT_EQ(state.openPatch.row, 3);
}

TEST(RunMoveLoop, QuitKeysLeaveAtOnceWithNothingDrawnOrChanged) {
  for (std::string key : {std::string(1, kEscape), std::string("Q"), std::string("q")}) {
    SCOPED_TRACE(key);
    PlayConsole pc;
    GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 9, 7);
    showInPlay(pc.screen, state);
    fillMessageRows(pc.screen);
    const TextScreen shownBefore = pc.screen;
    const GameState before = state;
    pc.keys.type(key);
    // An arrow queued behind the quit key shows that the loop stops reading at once: one key must
    // be left, and the hole must not have moved.
    pc.keys.type(kUp.key);

    EXPECT_EQ(runMoveLoop(pc.console, state), MoveLoopEnd::Quit);

    expectSameScreen(pc.screen, shownBefore);
    EXPECT_EQ(state.board, before.board);
    EXPECT_EQ(state.openPatch.row, 9);
    EXPECT_EQ(state.openPatch.column, 7);
    EXPECT_EQ(state.spareColours, before.spareColours);
    EXPECT_FALSE(state.skipRequested);
    EXPECT_EQ(pc.keys.script.keys.size(), 1u);
  }
}

TEST(RunMoveLoop, SkipKeyGivesUpEvenOnAMatchingBoard) {
  PlayConsole pc;
  // Apart from its hole the board equals the target, so the flag checked below must come from the
  // key and not from the state of the board.
  GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 11, 1);
  showInPlay(pc.screen, state);
  const TextScreen shownBefore = pc.screen;
  pc.keys.type(">");
  EXPECT_EQ(runMoveLoop(pc.console, state), MoveLoopEnd::Complete);
  EXPECT_TRUE(state.skipRequested);
  expectSameScreen(pc.screen, shownBefore);
  EXPECT_TRUE(pc.tones.empty());
}

TEST(RunMoveLoop, KeysWithoutAMeaningOnlySoundTheLowBeep) {
  // Scan codes alone, or another extended key, are not arrows: keys compare whole.
  const std::string unnamed = extendedKey(kScanUnknown);  // Alt+letter, any key without a PC name
  const std::string enter(1, kEnter);
  const std::vector<std::string> keys{"H",     "P",   "K", "M", extendedKey(71), extendedKey(59),
                                      unnamed, enter, "x", "<"};
  for (const std::string& key : keys) {
    for (bool sound : {true, false}) {
      SCOPED_TRACE(key + " sound " + std::to_string(sound));
      PlayConsole pc;
      GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 5, 5);
      state.soundOn = sound;
      showInPlay(pc.screen, state);
      const TextScreen shownBefore = pc.screen;
      pc.keys.type(key);
      // The loop has no other way out here, as an unknown key neither moves nor finishes anything.
      // Without this key the next read would throw.
      pc.keys.type("q");
      EXPECT_EQ(runMoveLoop(pc.console, state), MoveLoopEnd::Quit);
      expectSameScreen(pc.screen, shownBefore);
      EXPECT_EQ(state.openPatch.row, 5);
      // One tone of frequency 300 for 4 ticks, distinct from the edge bump's 40 for 2, and none
      // when sound is off.
      EXPECT_EQ(pc.tones, sound ? std::vector<Tone>{toneOf(300, 4)} : std::vector<Tone>{});
    }
  }
}

TEST(RunMoveLoop, WaitsForKeysInsteadOfPolling) {
  PlayConsole pc;
  GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 5, 5);
  // With no key left a blocking wait ends the game; a polling loop would spin here.
  EXPECT_THROW(runMoveLoop(pc.console, state), HostInterrupt);
  // Exactly one blocking read was made before the interrupt passed out through the loop.
  EXPECT_EQ(pc.keys.script.waits, 1);
}

TEST(RunMoveLoop, EitherSoundKeySwitchesAndSilencesTheEffects) {
  PlayConsole pc;
  GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 11, 1);
  // With the hole in the bottom-left corner both arrows are bumps. "s" turns sound off, so the
  // down bump and the unknown "x" are silent; "S" turns it on again, and the left bump is heard.
  for (const std::string& key : {std::string("s"), kDown.key, std::string("x"), std::string("S"),
                                 kLeft.key, std::string("q")})
    pc.keys.type(key);
  EXPECT_EQ(runMoveLoop(pc.console, state), MoveLoopEnd::Quit);
  EXPECT_TRUE(state.soundOn);
  EXPECT_EQ(pc.tones, std::vector<Tone>{toneOf(40, 2)});  // only the bump after "S"
}

TEST(ToggleSound, ShowsTheNoticeWhileOffAndBlanksItWhenOn) {
  PlayConsole pc;
  GameState state;
  state.soundOn = true;
  // Colours unlike the notice's own show which of them toggleSound sets and which it inherits.
  pc.screen.setColours(12, 5);
  toggleSound(pc.screen, state);
  EXPECT_FALSE(state.soundOn);
  // The slice starts one column early, so it also shows that the text begins at column 32 and ends
  // exactly at column 40.
  EXPECT_EQ(rowSlice(pc.screen, 2, 31, 10), " SOUND OFF");
  EXPECT_TRUE(sliceHas(pc.screen, 2, 32, 9, Attribute{7, 0, false}));

  pc.screen.setColours(12, 5);
  toggleSound(pc.screen, state);
  EXPECT_TRUE(state.soundOn);
  EXPECT_EQ(pc.screen.rowText(2), std::string(40, ' '));
  // Blanking sets the background to black but keeps the caller's foreground 12, whereas the notice
  // sets both colours. Later text therefore inherits 12 on black.
  EXPECT_TRUE(sliceHas(pc.screen, 2, 32, 9, Attribute{12, 0, false}));
  EXPECT_EQ(pc.screen.foreground(), 12);
  EXPECT_EQ(pc.screen.background(), 0);
  EXPECT_TRUE(pc.tones.empty());
}

}  // namespace
}  // namespace tesselor::testing

// The match check and the completion of a quilt: announcement, tones, scoring,
// the Enter-only wait, the clearing and the hand-over to the next step.
#include "game/completion.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/match_check.h"
#include "tests/game/play_screen_fixture.h"

namespace tesselor::testing {
namespace {

// Checks what happens between the last slide of a quilt and the next step of the game. The first
// tests call checkMatch directly on boards built by stateInPlay; the rest build a Finish, adjust
// its state or keys, and run completeQuilt on it. Since that call clears the quilt area before it
// returns, what the player saw at the prompt is read from the screen copy taken at the first key
// wait, and the live screen shows what is left afterwards.
struct Place {
  int row, column;
};

// Both arguments are the same quilt, so the open patch is the one place where board and target can
// differ, and the corners are tried as well as the middle.
TEST(CheckMatch, IgnoresTheOpenPatchWhereverItStands) {
  for (Place open : {Place{1, 1}, Place{11, 11}, Place{5, 7}, Place{11, 1}}) {
    SCOPED_TRACE(std::to_string(open.row) + "," + std::to_string(open.column));
    GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), open.row, open.column);
    EXPECT_TRUE(checkMatch(state));
  }
}

TEST(CheckMatch, OneDifferingCellOutsideTheOpenPatchIsNoMatch) {
  // The patch at (5, 5) covers rows and columns 5 and 6. (4, 5), (5, 7) and (6, 4) touch it from
  // above, right and left, so an ignored area one cell too large would be caught.
  for (Place differs : {Place{1, 1}, Place{12, 12}, Place{4, 5}, Place{5, 7}, Place{6, 4}}) {
    SCOPED_TRACE(std::to_string(differs.row) + "," + std::to_string(differs.column));
    GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 5, 5);
    state.board.at(differs.row, differs.column) = 0;
    EXPECT_FALSE(checkMatch(state));
  }
}

// A quilt matched with the open patch at (7, 9), on screen as play left it.
struct Finish {
  PlayConsole pc;
  GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 7, 9);

  Finish() {
    // 25 points on a total of 100 make the 125 that a match must show; a skip must leave 100.
    state.quiltPoints = 25;
    state.totalScore = 100;
    drawStatusLine(pc.screen);
    showTotalScore(pc.screen, state.totalScore);
    showInPlay(pc.screen, state);
    showPlayInstructions(pc.screen);
    pc.screen.locate(25, 40);
    pc.screen.printText("Z", false);  // the prompt must leave column 40 alone
    // One Enter is queued so that completeQuilt can return. Tests that need other keys clear this
    // one first.
    pc.keys.type(std::string(1, kEnter));
  }
  // The screen while the game waited for Enter.
  const TextScreen& atPrompt() const { return pc.keys.atWaits.at(0); }
};

TEST(CompleteQuilt, MatchPutsTheSpareBackAnnouncesAndScores) {
  Finish f;
  EXPECT_EQ(completeQuilt(f.pc.console, f.state), Step::NextQuilt);

  const TextScreen& shown = f.atPrompt();
  EXPECT_EQ(f.state.board, f.state.target);
  EXPECT_EQ(boardShown(shown), f.state.target);
  // The four cells of the spare's place go to colour 0, since the spare has moved into the hole
  // and the board now equals the target.
  for (auto [row, column] : {Place{17, 21}, Place{17, 22}, Place{18, 21}, Place{18, 22}})
    EXPECT_EQ(blockColour(shown, row, column), 0);
  EXPECT_EQ(rowSlice(shown, 3, 17, 8), " MATCH! ");
  // The message is written with a blank on each side, so the slice above starts at 17 and the
  // letters at 18. By the time of the wait the blinking has stopped.
  EXPECT_TRUE(sliceHas(shown, 3, 18, 6, Attribute{4, 0, false}));
  EXPECT_EQ(f.state.totalScore, 125);
  EXPECT_EQ(rowSlice(shown, 1, 37, 4), " 125");
  EXPECT_EQ(shown.rowText(23), std::string(40, ' '));
  EXPECT_TRUE(sliceHas(shown, 23, 1, 40, Attribute{7, 0, false}));
  // The prompt is 39 characters long, and the "Z" set by Finish proves that column 40 is
  // untouched.
  EXPECT_EQ(shown.rowText(25), "  PRESS ENTER (RETURN) FOR NEXT QUILT  Z");
  EXPECT_TRUE(sliceHas(shown, 25, 1, 39, Attribute{8, 7, false}));
  EXPECT_FALSE(shown.cursorVisible());
  EXPECT_EQ(shown.foreground(), 7);
  EXPECT_EQ(shown.background(), 0);
}

TEST(CompleteQuilt, MatchBlinksThroughThreeBeepsWithSoundAndNotAtAllWithout) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    Finish f;
    f.state.soundOn = sound;
    completeQuilt(f.pc.console, f.state);
    const std::vector<Tone> beeps{toneOf(800, 2), toneOf(0, 2),   toneOf(800, 2),
                                  toneOf(0, 2),   toneOf(800, 2), toneOf(0, 2)};
    EXPECT_EQ(f.pc.tones, sound ? beeps : std::vector<Tone>{});
    // Every tone wait shows the blinking message; the steady one comes after.
    EXPECT_EQ(f.pc.presenter.frames.size(), sound ? 5u : 0u);
    for (const TextScreen& frame : f.pc.presenter.frames) {
      EXPECT_EQ(rowSlice(frame, 3, 18, 6), "MATCH!");
      EXPECT_TRUE(sliceHas(frame, 3, 18, 6, Attribute{4, 0, true}));
    }
  }
}

TEST(CompleteQuilt, TotalTakesOffTenThousandOnceAboveNineThousandNineHundredNinetyNine) {
  struct Case {
    float total, points, expected;
    std::string shown;
  };
  // 9990 + 9 = 9999 is kept, 9995 + 5 = 10000 becomes 0, and 9999 + 9999 = 19998 loses 10000 once
  // to give 9998. Smaller totals are padded to four places.
  for (const Case& c :
       {Case{0, 5, 5, "   5"}, Case{9990, 9, 9999, "9999"}, Case{9995, 5, 0, "   0"},
        Case{9990, 25, 15, "  15"}, Case{9999, 9999, 9998, "9998"}}) {
    SCOPED_TRACE(c.total + c.points);
    Finish f;
    f.state.totalScore = c.total;
    f.state.quiltPoints = c.points;
    completeQuilt(f.pc.console, f.state);
    EXPECT_EQ(f.state.totalScore, c.expected);
    // Read from the live screen after the call, so the total also has to survive the clearing of
    // the quilt area.
    EXPECT_EQ(rowSlice(f.pc.screen, 1, 37, 4), c.shown);
  }
}

TEST(CompleteQuilt, SkipAnnouncesNoMatchWithTheLowToneAndScoresNothing) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    Finish f;
    f.state.soundOn = sound;
    f.state.skipRequested = true;
    // Copied before the call, because a skip must not put the spare into the hole as a match does.
    const ColourGrid boardBefore = f.state.board;

    EXPECT_EQ(completeQuilt(f.pc.console, f.state), Step::NextQuilt);

    const TextScreen& shown = f.atPrompt();
    // The request is used up here; left set, it would still stand when the next quilt is played.
    EXPECT_FALSE(f.state.skipRequested);
    EXPECT_EQ(rowSlice(shown, 3, 16, 10), " NO MATCH ");
    EXPECT_TRUE(sliceHas(shown, 3, 17, 8, Attribute{4, 0, false}));
    EXPECT_EQ(f.pc.tones, sound ? std::vector<Tone>{toneOf(40, 6)} : std::vector<Tone>{});
    EXPECT_EQ(f.state.totalScore, 100);
    EXPECT_EQ(rowSlice(shown, 1, 37, 4), " 100");
    EXPECT_EQ(f.state.board, boardBefore);  // the hole stays open
    // The spare stays on show in its own place: index 0 is its top left cell and index 3 its
    // bottom right.
    EXPECT_EQ(blockColour(shown, 17, 21), f.state.spareColours[0]);
    EXPECT_EQ(blockColour(shown, 18, 22), f.state.spareColours[3]);
    EXPECT_EQ(shown.rowText(25), "  PRESS ENTER (RETURN) FOR NEXT QUILT  Z");
  }
}

TEST(CompleteQuilt, OnlyEnterGoesOnAndOtherKeysAreDroppedSilently) {
  Finish f;
  // Drops the Enter queued by Finish, which would otherwise end the wait before any of these keys
  // was read.
  f.pc.keys.script.keys.clear();
  for (const std::string& key :
       {std::string(1, kEscape), extendedKey(kScanUp), std::string("q"), std::string(">"),
        std::string("\n"), std::string(1, kEnter), std::string("x")})
    f.pc.keys.type(key);

  completeQuilt(f.pc.console, f.state);

  // Six keys are read, the five wrong ones and Enter, and the screen must be the same at each
  // wait. The "x" typed after Enter stays queued for whatever reads next.
  EXPECT_EQ(f.pc.keys.atWaits.size(), 6u);
  for (const TextScreen& atWait : f.pc.keys.atWaits) expectSameScreen(atWait, f.atPrompt());
  EXPECT_EQ(f.pc.keys.script.keys, std::deque<std::string>{"x"});
  EXPECT_EQ(f.pc.tones.size(), 6u);  // the match beeps only
}

TEST(CompleteQuilt, WithoutEnterTheWaitNeverEnds) {
  Finish f;
  // With no Enter in the script the keys run out, and the test's key source then throws, which is
  // how an endless wait can be tested.
  f.pc.keys.script.keys = {"a", "b"};
  EXPECT_THROW(completeQuilt(f.pc.console, f.state), HostInterrupt);
}

TEST(CompleteQuilt, ClearsTheQuiltAreaAndLeavesFramesStatusAndPrompt) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip);
    Finish f;
    f.state.skipRequested = skip;
    // Taken before the call as the reference for the frames and the status line.
    const TextScreen before = f.pc.screen;
    completeQuilt(f.pc.console, f.state);

    const TextScreen& s = f.pc.screen;
    const Cell blank{' ', {7, 0, false}};
    for (int row = 7; row <= 18; ++row) {
      // The two quilts fill columns 6 to 17 and 25 to 36. The columns on either side of each, 5,
      // 18, 24 and 37, hold the frames and must keep their cells.
      for (int inside : {6, 25}) {
        EXPECT_EQ(rowSlice(s, row, inside, 12), std::string(12, ' ')) << row;
        EXPECT_TRUE(sliceHas(s, row, inside, 12, blank.attribute)) << row;
      }
      for (int column : {5, 18, 24, 37}) EXPECT_EQ(s.cell(row, column), before.cell(row, column));
    }
    for (auto [row, column] : {Place{17, 21}, Place{17, 22}, Place{18, 21}, Place{18, 22}})
      EXPECT_EQ(s.cell(row, column), blank);
    EXPECT_EQ(s.rowText(3), std::string(40, ' '));
    EXPECT_TRUE(sliceHas(s, 3, 1, 40, blank.attribute));
    // Only the first 36 columns are compared, because a match changes the total in columns 37 to
    // 40.
    EXPECT_EQ(s.rowText(1).substr(0, 36), before.rowText(1).substr(0, 36));
    EXPECT_EQ(s.rowText(25), "  PRESS ENTER (RETURN) FOR NEXT QUILT  Z");
    EXPECT_EQ(s.foreground(), 7);
    EXPECT_EQ(s.background(), 0);
  }
}

TEST(CompleteQuilt, ResumedQuiltClosesTheSaveAndReopensTheDataFile) {
  for (bool resumed : {false, true}) {
    SCOPED_TRACE(resumed);
    Finish f;
    f.pc.base.files.files["TESLR.PPT"] = "1 5 0\r\n";
    // The save is opened on the quilt channel in both rounds, so the flag alone decides whether
    // the channel is closed.
    f.pc.base.channels.openForInput("TESLR.PPT", kQuiltSource);
    f.state.resumePending = resumed;

    const Step next = completeQuilt(f.pc.console, f.state);

    EXPECT_EQ(next, resumed ? Step::OpenQuiltData : Step::NextQuilt);
    EXPECT_EQ(f.pc.base.channels.isOpen(kQuiltSource), !resumed);
    // The flag is left as it was in both rounds; completeQuilt reads it but does not clear it.
    EXPECT_EQ(f.state.resumePending, resumed);
  }
}

}  // namespace
}  // namespace tesselor::testing

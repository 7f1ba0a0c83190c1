// The congratulations screen: its boxes and text, the wait for any key, and what
// it leaves behind for quilt 1 of the next series.
#include "game/congratulations.h"

#include <gtest/gtest.h>

#include "rules/game_state.h"
#include "tests/support/screen_checks.h"
#include "tests/support/snapshot_keys.h"

namespace tesselor {
namespace {

using tesselor::testing::textAt;

using tesselor::testing::expectShadowedBox;

// Runs showCongratulations on a screen prepared to look like the end of a series. SetUp draws the
// leftovers, opens the data file and sets the counters; each test then queues one key, makes the
// call, and reads either the screen copied at the key wait or the live one after the return.
class CongratulationsTest : public ::testing::Test {
 protected:
  testing::SnapshotConsole sc;
  // Refers into sc, so it must stay declared after it.
  TextScreen& screen = sc.base.screen;
  GameState state;
  std::string statusLine;

  void SetUp() override {
    screen.setWidth(40);
    // What the end of quilt 50 leaves: the status line, a quilt area, the prompt.
    screen.setColours(8, 7);
    screen.locate(1, 1);
    // Exactly 40 characters, so row 1 is full and a stray write to it would show in the later
    // comparison.
    screen.printText(" QUILT # 50  POINTS: 60 TOTAL SCORE: 130", false);
    screen.setColours(4, 0);
    screen.locate(3, 18);
    screen.printText("MATCH!", false);
    screen.setColours(8, 7);
    screen.locate(25, 1);
    screen.printText("  PRESS ENTER (RETURN) FOR NEXT QUILT  ", false);
    statusLine = screen.rowText(1);
    sc.base.files.files["TESLR.DAT"] = "1 2 3\r\n";
    // Left open on purpose, so that a test can see the call close it.
    sc.base.channels.openForInput("TESLR.DAT", kQuiltSource);
    // One past the last quilt, the value from which the call must start the count over.
    state.quiltNumber = 51;
    state.totalScore = 130;
  }
};

TEST_F(CongratulationsTest, ShowsTheBoxedMessageOverRowsTwoToTwentyFive) {
  sc.keys.type({extendedKey(kScanDown)});  // any key will do, an arrow too
  showCongratulations(sc.console, state);
  // Exactly one wait: the single key is enough to leave the screen.
  ASSERT_EQ(sc.keys.screens.size(), 1u);
  const TextScreen& shown = sc.keys.screens[0];

  EXPECT_EQ(shown.rowText(1), statusLine);
  expectShadowedBox(shown, 6, 2);
  EXPECT_EQ(textAt(shown, 3, 1, 40), std::string(40, ' '));
  EXPECT_EQ(textAt(shown, 25, 1, 40), std::string(40, ' '));
  EXPECT_EQ(textAt(shown, 8, 6, 30), "  CONGRATULATIONS!            ");
  EXPECT_EQ(textAt(shown, 11, 6, 30), "  You have completed all 50   ");
  EXPECT_EQ(textAt(shown, 12, 6, 30), "  TESSELOR puzzles. Press any ");
  EXPECT_EQ(textAt(shown, 13, 6, 30), "  key to start over. You will ");
  EXPECT_EQ(textAt(shown, 14, 6, 30), "  continue to build on your   ");
  EXPECT_EQ(textAt(shown, 15, 6, 30), "  total score.                ");
}

TEST_F(CongratulationsTest, LeavesABlankPlayAreaAndTheSeriesReadyToStartOver) {
  sc.keys.type({"k"});
  showCongratulations(sc.console, state);
  EXPECT_EQ(screen.rowText(1), statusLine);
  for (int row = 2; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) {
      ASSERT_EQ(screen.cell(row, column).code, ' ') << row << "," << column;
      // Only the character and the background are checked; the foreground of a blank cell doesn't
      // show.
      ASSERT_EQ(screen.cell(row, column).attribute.background, 0) << row << "," << column;
    }
  }
  EXPECT_EQ(screen.background(), 0);
  // The count goes back to 0, not 1, while the total of 130 is carried into the next series.
  EXPECT_EQ(state.quiltNumber, 0);
  EXPECT_EQ(state.totalScore, 130);
  EXPECT_FALSE(sc.base.channels.isOpen(kQuiltSource));
}

}  // namespace
}  // namespace tesselor

// The title sequence: its random blocks for a known seed, the name on the
// diagonal, the fixed texts, its pauses, the wait and the cleared screen after it.
#include "game/title_sequence.h"

#include <gtest/gtest.h>

#include "tests/support/screen_checks.h"
#include "tests/support/snapshot_keys.h"

namespace tesselor {
namespace {

using tesselor::testing::textAt;

// Runs the title sequence on a scripted console and checks the screen as it stood when the
// sequence asked for its key, along with what it leaves behind. A key is typed before each run, so
// the wait ends at once. The key source keeps a snapshot of the screen at that moment, and the
// tests read the snapshot because the live screen is clear again when the run returns. Block
// colours are not listed here: a second random source with the same seed repeats the draws.
class TitleSequenceTest : public ::testing::Test {
 protected:
  testing::SnapshotConsole sc;
  TextScreen& screen = sc.base.screen;

  void SetUp() override { screen.setWidth(40); }
  // The title as it stood while it waited for the key.
  const TextScreen& runWithSeed(float seed) {
    sc.base.random.seed(seed);
    sc.keys.type({"k"});
    runTitleSequence(sc.console);
    // The reference points into the fixture's own list of screens, so it lasts as long as the
    // fixture. If no key was ever asked for, the list is empty and at() throws, which fails the
    // test.
    return sc.keys.screens.at(0);
  }
};

TEST_F(TitleSequenceTest, BlocksTakeTheNext36RandomColoursRowByRow) {
  for (float seed : {0.0f, 1234.5f, 86399.99f}) {
    // A new console for each seed: the pause counts and the list of screens start afresh, so the
    // totals below hold for one run.
    testing::SnapshotConsole fresh;
    fresh.base.screen.setWidth(40);
    fresh.base.random.seed(seed);
    fresh.keys.type({"k"});
    runTitleSequence(fresh.console);
    const TextScreen& title = fresh.keys.screens.at(0);

    RandomSource expected;
    expected.seed(seed);
    // Odd steps from 1 to 11 give 6 x 6 blocks of 2 x 2 cells. Block 1,3 covers rows 7-8 and
    // columns 16-17.
    for (int i = 1; i <= 11; i += 2) {
      for (int j = 1; j <= 11; j += 2) {
        // Drawn before the diagonal is skipped, since the six hidden blocks use up a draw too.
        // Moving it below the test would shift the colours of later blocks.
        const int colour = randomWhole(expected.nextRandom(), 15);
        if (i == j) continue;  // under the name's tiles
        for (int dr = 0; dr <= 1; ++dr) {
          for (int dc = 0; dc <= 1; ++dc) {
            const Cell& cell = title.cell(6 + i + dr, 13 + j + dc);
            ASSERT_EQ(cell.code, static_cast<std::uint8_t>(kBlock));
            ASSERT_EQ(cell.attribute.foreground, colour)
                << "seed " << seed << " block " << i << "," << j;
            ASSERT_EQ(cell.attribute.background, 7);
          }
        }
      }
    }
    // Comparing generator states also catches a draw that leaves no trace on the screen.
    EXPECT_EQ(fresh.base.random.state(), expected.state()) << "exactly 36 draws";
    EXPECT_EQ(fresh.base.longPauses, 7);
    EXPECT_EQ(fresh.base.shortPauses, 0);
  }
}

TEST_F(TitleSequenceTest, TitleScreenShowsItsTextsFrameAndName) {
  const TextScreen& title = runWithSeed(99);
  EXPECT_EQ(textAt(title, 2, 1, 23), " BRACKENFOLD<<<<<<<<<< ");
  EXPECT_EQ(textAt(title, 3, 1, 23), " SOFTWARE   >>>>>>>>>> ");
  EXPECT_EQ(textAt(title, 4, 1, 16), "    presents... ");
  EXPECT_EQ(textAt(title, 23, 1, 36), "    Read TESLR.DOC for instructions ");
  EXPECT_EQ(textAt(title, 24, 1, 33), "       Press any key to continue ");
  // The frame is a ring one cell wide around the blocks, which fill rows 7-18 and columns 14-25.
  for (int column = 13; column <= 26; ++column) {
    EXPECT_EQ(title.cell(6, column).attribute.background, 7);
    EXPECT_EQ(title.cell(19, column).attribute.background, 7);
  }
  for (int row = 6; row <= 19; ++row) {
    EXPECT_EQ(title.cell(row, 13).attribute.background, 7);
    EXPECT_EQ(title.cell(row, 26).attribute.background, 7);
    EXPECT_EQ(title.cell(row, 12).attribute.background, 0);
    EXPECT_EQ(title.cell(row, 27).attribute.background, 0);
  }

  std::string name;
  for (int step = 0; step < 6; ++step) {
    // The tiles stand where i equals j in the block test: the first at row 7, column 14, the last
    // at row 17, column 24.
    const int row = 7 + 2 * step;
    const int column = 14 + 2 * step;
    for (int dr = 0; dr <= 1; ++dr) {
      for (int dc = 0; dc <= 1; ++dc) {
        EXPECT_EQ(title.cell(row + dr, column + dc).attribute, (Attribute{15, 1, false}));
      }
    }
    // Each tile carries two characters, top left and bottom right, so six tiles give twelve: two
    // blanks, eight letters, two blanks.
    name += textAt(title, row, column, 1) + textAt(title, row + 1, column + 1, 1);
  }
  EXPECT_EQ(name, "  TESSELOR  ");

  EXPECT_EQ(textAt(title, 19, 18, 4), "V1.0");
  EXPECT_EQ(title.cell(19, 18).attribute, (Attribute{15, 7, false}));
  // The credit's wording is left open: the row must be blank in columns 1-4 and hold something
  // after them.
  const std::string credit = title.rowText(21).substr(4);
  EXPECT_NE(credit.find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(title.rowText(21).substr(0, 4), "    ");
  EXPECT_LE(credit.find_last_not_of(' ') + 1, 36u);
  EXPECT_EQ(title.cell(21, 5).attribute, (Attribute{7, 0, false}));
}

TEST_F(TitleSequenceTest, WaitsOnceForAnyKeyThenLeavesAClearScreen) {
  sc.keys.type({"x"});  // typed before the sequence began: it ends the wait
  runWithSeed(5);       // which types "k" after it, for whoever reads next
  EXPECT_EQ(sc.keys.screens.size(), 1u);
  // The later key is still queued, so the sequence took one key and took the earlier one.
  ASSERT_EQ(sc.keys.keys.size(), 1u);
  EXPECT_EQ(sc.keys.keys.front(), "k");
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) {
      ASSERT_EQ(screen.cell(row, column), (Cell{' ', {7, 0, false}})) << row << "," << column;
    }
  }
  // The current colours matter as well as the cells, as the next text written would use them.
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);
}

}  // namespace
}  // namespace tesselor

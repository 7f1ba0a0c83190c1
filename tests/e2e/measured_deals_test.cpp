// The series measures deal the boards a player meets: the game started at a
// fixed time of day shows, quilt after quilt, the boards that the measures'
// play-through from that clock deals.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "console/timing.h"
#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"
#include "tools/quilts/series_measures.h"

namespace tesselor::e2e {
namespace {

constexpr int kHours = 8, kMinutes = 15, kSeconds = 30;
constexpr int kLatestHundredths = 50;  // the clock is read this soon after the start
constexpr int kBlockColours = 15;

using BlockColours = std::array<int, kTitleDraws>;

float startClock(int hundredths) {
  return secondsFromTimeOfDay(kHours, kMinutes, kSeconds, hundredths);
}

BlockColours titleColours(float clock) {
  RandomSource random;
  random.seed(clock);
  BlockColours colours{};
  for (int& colour : colours) colour = randomWhole(random.nextRandom(), kBlockColours);
  return colours;
}

// The title's 6 x 6 blocks, each 2 x 2 cells from row 7, column 14; -1 for a
// block whose cells disagree.
BlockColours shownBlocks(const ModelScreen& model) {
  BlockColours shown{};
  for (int k = 0; k < kTitleDraws; ++k) {
    const int row = 7 + 2 * (k / 6), column = 14 + 2 * (k % 6);
    shown[k] = model.cellColour(row, column);
    for (int cell = 1; cell < 4; ++cell)
      if (model.cellColour(row + cell / 2, column + cell % 2) != shown[k]) shown[k] = -1;
  }
  return shown;
}

using MeasuredDeals = GameTest;

TEST_F(MeasuredDeals, AreTheBoardsTheGameDealsQuiltAfterQuilt) {
  if (!fakeTimeLibrary()) GTEST_SKIP() << "libfaketime is not installed";
  char fakeStart[32];
  std::snprintf(fakeStart, sizeof fakeStart, "@2026-01-01 %02d:%02d:%02d", kHours, kMinutes,
                kSeconds);
  TerminalSession& game = start(underFakeTime(gameOptions(), fakeStart));

  // The first frame, before the name is drawn over the diagonal, tells which
  // hundredth of the second seeded the random sequence.
  ASSERT_TRUE(game.waitFor([&] { return shownBlocks(game.model())[35] > 0; })) << game.dump();
  const BlockColours shown = shownBlocks(game.model());
  int hundredths = 0;
  while (hundredths < kLatestHundredths && titleColours(startClock(hundredths)) != shown)
    ++hundredths;
  ASSERT_LT(hundredths, kLatestHundredths) << "no seed of that second draws these blocks";

  std::vector<ColourGrid> targets;
  for (int number = 1; number <= 50; ++number) targets.push_back(quilt(number).target);
  const std::vector<DealtBoard> deals = playThroughDeals(targets, startClock(hundredths));
  ASSERT_TRUE(e2e::startPlaying(game)) << game.dump();
  for (int number = 1; number <= 3; ++number) {
    SCOPED_TRACE("quilt " + std::to_string(number));
    const auto play = readPlayScreen(game.model(), PatchPosition{11, 1});
    ASSERT_TRUE(play) << game.dump();
    EXPECT_EQ(play->target, quilt(number).target);
    EXPECT_EQ(play->board, deals[number - 1].board);
    EXPECT_EQ(play->spare, deals[number - 1].spare);
    game.type(">");
    ASSERT_TRUE(game.waitFor([&] { return quiltPromptShown(game); })) << game.dump();
    game.enter();
    ASSERT_TRUE(game.waitFor([&] { return playReady(game); })) << game.dump();
  }
}

}  // namespace
}  // namespace tesselor::e2e

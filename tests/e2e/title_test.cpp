// The title sequence under a fixed time of day: the 36 blocks take the colours
// that the time's seed gives, the diagonal spells the name, and the texts and
// the frame stand where they belong.
#include <stdlib.h>

#include <array>
#include <ostream>
#include <string>

#include "console/timing.h"
#include "tests/e2e/game_fixture.h"

namespace tesselor::e2e {
namespace {

constexpr int kBlue = 1;
constexpr int kLightGrey = 7;
constexpr int kWhite = 15;

struct TimeOfDay {
  const char* name;
  int hours, minutes, seconds;
};

void PrintTo(const TimeOfDay& value, std::ostream* out) {
  *out << value.name;
}

using BlockColours = std::array<int, 36>;

// The clock is read within the second the program starts in (however busy the
// machine, it is read in its first hundredths; any of them will do).
constexpr int kLatestHundredths = 100;

// The first 36 draws after seeding, block row by block row.
BlockColours expectedColours(const TimeOfDay& time, int hundredths) {
  RandomSource random;
  random.seed(secondsFromTimeOfDay(time.hours, time.minutes, time.seconds, hundredths));
  BlockColours colours{};
  for (int& colour : colours) colour = randomWhole(random.nextRandom(), 15);
  return colours;
}

// Block k (0-35) covers rows 7 + 2(k / 6) and the next, columns 14 + 2(k % 6) and the next.
int blockRow(int k) {
  return 7 + 2 * (k / 6);
}
int blockColumn(int k) {
  return 14 + 2 * (k % 6);
}
bool onDiagonal(int k) {
  return k / 6 == k % 6;
}

// The block's colour when its four cells agree, else -1.
int blockColour(const ModelScreen& model, int k) {
  const int colour = model.cellColour(blockRow(k), blockColumn(k));
  for (int cell = 1; cell < 4; ++cell)
    if (model.cellColour(blockRow(k) + cell / 2, blockColumn(k) + cell % 2) != colour) return -1;
  return colour;
}

// The fake clock starts at the time given when the program starts, and runs.
std::string fakeStart(const TimeOfDay& time) {
  char text[32];
  std::snprintf(text, sizeof text, "@2026-01-01 %02d:%02d:%02d", time.hours, time.minutes,
                time.seconds);
  return text;
}

class TitleColours : public GameTest, public testing::WithParamInterface<TimeOfDay> {
 protected:
  SessionOptions underFakeTime() {
    return e2e::underFakeTime(gameOptions(), fakeStart(GetParam()));
  }
};

// The clock is read a few milliseconds after the start, so its hundredths are
// found from the first frame: 36 colours out of 15 leave no doubt which seed
// drew them.
TEST_P(TitleColours, BlocksFollowTheSeedFromTheTimeOfDay) {
  if (!fakeTimeLibrary()) GTEST_SKIP() << "libfaketime is not installed";
  TerminalSession& game = start(underFakeTime());

  // The first frame, during the pause before the diagonal: all 36 blocks.
  ASSERT_TRUE(game.waitFor([&] { return blockColour(game.model(), 35) > 0; })) << game.dump();
  BlockColours shown{};
  for (int k = 0; k < 36; ++k) shown[k] = blockColour(game.model(), k);
  int hundredths = 0;
  while (hundredths < kLatestHundredths && expectedColours(GetParam(), hundredths) != shown)
    ++hundredths;
  ASSERT_LT(hundredths, kLatestHundredths) << "no seed of that second draws these blocks";
  const BlockColours expected = expectedColours(GetParam(), hundredths);

  ASSERT_TRUE(game.waitFor([&] { return titleWaiting(game); })) << game.dump();
  const ModelScreen model = game.model();
  for (int k = 0; k < 36; ++k) {
    if (!onDiagonal(k)) {
      EXPECT_EQ(blockColour(model, k), expected[k]) << "block " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Times, TitleColours,
                         testing::Values(TimeOfDay{"Afternoon", 12, 34, 56},
                                         TimeOfDay{"Midnight", 0, 0, 0},
                                         TimeOfDay{"LastSecond", 23, 59, 59}),
                         [](const auto& info) { return std::string(info.param.name); });

using TitleTest = GameTest;

TEST_F(TitleTest, FinishedTitleShowsTextsFrameAndTheNameOnTheDiagonal) {
  TerminalSession& game = start();
  ASSERT_TRUE(game.waitFor([&] { return titleWaiting(game); })) << game.dump();
  const ModelScreen model = game.model();
  EXPECT_EQ(model.text(2, 2, 21), "BRACKENFOLD<<<<<<<<<<");
  EXPECT_EQ(model.text(3, 2, 21), "SOFTWARE   >>>>>>>>>>");
  EXPECT_EQ(model.text(4, 5, 11), "presents...");
  EXPECT_EQ(model.text(23, 5, int(kTitleHint.size())), kTitleHint);
  EXPECT_EQ(model.foreground(23, 5), kLightGrey);
  EXPECT_EQ(model.background(23, 5), 0);
  EXPECT_NE(model.text(21, 5, 36), std::string(36, ' ')) << "the author credit line";

  for (int column = 13; column <= 26; ++column) {
    EXPECT_EQ(model.background(6, column), kLightGrey) << "frame top, column " << column;
    EXPECT_EQ(model.background(19, column), kLightGrey) << "frame bottom, column " << column;
  }
  for (int row = 7; row <= 18; ++row) {
    EXPECT_EQ(model.cellColour(row, 13), kLightGrey) << "frame left, row " << row;
    EXPECT_EQ(model.cellColour(row, 26), kLightGrey) << "frame right, row " << row;
  }
  EXPECT_EQ(model.text(19, 18, 4), kVersionMark);
  EXPECT_EQ(model.foreground(19, 18), kWhite);

  static constexpr const char* kUpper[] = {"  ", "T ", "S ", "E ", "O ", "  "};
  static constexpr const char* kLower[] = {"  ", " E", " S", " L", " R", "  "};
  for (int step = 0; step < 6; ++step) {
    const int row = 7 + 2 * step, column = 14 + 2 * step;
    EXPECT_EQ(model.text(row, column, 2), kUpper[step]) << "tile " << step;
    EXPECT_EQ(model.text(row + 1, column, 2), kLower[step]) << "tile " << step;
    for (int cell = 0; cell < 4; ++cell)
      EXPECT_EQ(model.background(row + cell / 2, column + cell % 2), kBlue);
    if (step > 0 && step < 5) {  // the tiles with letters
      EXPECT_EQ(model.foreground(row, column), kWhite) << "tile " << step;
      EXPECT_EQ(model.foreground(row + 1, column + 1), kWhite) << "tile " << step;
    }
  }
  for (int k = 0; k < 36; ++k)
    if (!onDiagonal(k)) {
      EXPECT_GE(blockColour(model, k), 1) << "no block is black: " << k;
    }
}

}  // namespace
}  // namespace tesselor::e2e

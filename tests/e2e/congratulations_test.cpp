// The end of the series: quilt 50 finished, the congratulations box, and the
// series starting over at quilt 1 with the total carried on.
#include <array>
#include <string_view>

#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"

namespace tesselor::e2e {
namespace {

constexpr int kGreen = 2;
constexpr int kCyan = 3;

// A row of the 40-column model and the text expected there; the test reads each line from column
// 8.
struct BoxLine {
  int row;
  std::string_view text;
};

constexpr std::array<BoxLine, 6> kBoxLines = {{{8, "CONGRATULATIONS!"},
                                               {11, "You have completed all 50 "},
                                               {12, "TESSELOR puzzles. Press any"},
                                               {13, "key to start over. You will"},
                                               {14, "continue to build on your"},
                                               {15, "total score."}}};

// The cyan box is tested first because the two overlap: (10, 20) lies in both and must be cyan,
// while (22, 36) lies only in the green one and (6, 36) in neither.
int boxBackground(int row, int column) {
  if (row >= 6 && row <= 21 && column >= 6 && column <= 35) return kCyan;
  if (row >= 7 && row <= 22 && column >= 7 && column <= 36) return kGreen;
  return 0;
}

using CongratulationsTest = GameTest;

TEST_F(CongratulationsTest, LastQuiltLeadsThroughTheBoxToQuiltOneWithTheTotalKept) {
  const int points = 250, total = 9900;
  SessionOptions options = gameOptions();
  options.files.emplace_back(
      kProgressName, progressFileText(oneMoveFromDone(50, points, total, quilt(50).target)));
  TerminalSession& game = startPlaying(options);
  ASSERT_TRUE(showsText(game, 1, 9, " 50 ")) << game.dump();

  game.press(ArrowKey::Up);
  ASSERT_TRUE(game.waitFor([&] { return quiltPromptShown(game); })) << game.dump();
  EXPECT_TRUE(showsText(game, kMessageRow, kMatchColumn, kMatchMessage));
  // 9900 + 250 is 10150, which shows as 150 in the four-column field.
  const int newTotal = (total + points) - 10000;  // past 9999 the total turns over
  EXPECT_EQ(game.model().text(1, 37, 4), formatted(newTotal, 4));

  game.enter();
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 8, 8, kBoxLines[0].text); }))
      << game.dump();
  const ModelScreen model = game.model();
  for (const BoxLine& line : kBoxLines) {
    EXPECT_EQ(model.text(line.row, 8, int(line.text.size())), line.text);
    EXPECT_EQ(model.foreground(line.row, 8), 0);
  }
  // Starts at row 2 because the status line is checked separately below. The counter rises only on
  // a mismatch, and only the first five are reported, so a misplaced box does not flood the
  // output.
  int wrong = 0;
  for (int row = 2; row <= kModelRows; ++row)
    for (int column = 1; column <= 40; ++column)
      if (model.background(row, column) != boxBackground(row, column) && ++wrong <= 5)
        ADD_FAILURE() << "background at (" << row << ", " << column << ") is "
                      << model.background(row, column);
  EXPECT_TRUE(showsText(game, 1, 1, kStatusLabel.substr(0, 8)));
  EXPECT_TRUE(showsText(game, 1, 9, " 50 ")) << "the status line stays as it was";
  EXPECT_EQ(model.text(1, 37, 4), formatted(newTotal, 4));

  game.press(ArrowKey::Left);  // any key, an arrow too
  // The quilt number is part of the condition because the status line still reads 50 while the box
  // is up; seeing 1 proves that the new quilt has arrived.
  ASSERT_TRUE(game.waitFor([&] { return playReady(game) && showsText(game, 1, 9, " 1  "); }))
      << game.dump();
  EXPECT_TRUE(showsText(game, 1, 21, formatted(quilt(1).points, 3)));
  EXPECT_EQ(game.model().text(1, 37, 4), formatted(newTotal, 4));
  // The target is compared cell by cell with quilt 1, so a changed number over an old picture
  // would fail.
  EXPECT_EQ(readGrid(game.model(), kTargetTop, kTargetLeft), quilt(1).target);
}

}  // namespace
}  // namespace tesselor::e2e

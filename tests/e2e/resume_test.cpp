// The saved game: what a quit writes, and a start from TESLR.PPT showing the
// saved quilt exactly as it stood, with its number, points and total.
#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"

namespace tesselor::e2e {
namespace {

using ResumeTest = GameTest;

SessionOptions withSave(const std::string& save) {
  SessionOptions options = gameOptions();
  options.files.emplace_back(kProgressName, save);
  return options;
}

TEST_F(ResumeTest, QuitMidQuiltSavesItAndTheNextStartShowsItAgain) {
  TerminalSession& game = startPlaying();
  game.press(ArrowKey::Up);
  game.press(ArrowKey::Up);
  game.press(ArrowKey::Right);
  ASSERT_TRUE(game.waitFor([&] {
    const auto play = readPlayScreen(game.model());
    return play && play->openRow == 7 && play->openCol == 3;
  })) << game.dump();
  game.waitForQuiet(100ms);
  const auto before = readPlayScreen(game.model());
  ASSERT_TRUE(before);
  ASSERT_TRUE(quitAndLeave(game)) << game.dump();

  const auto save = game.directory().read(kProgressName);
  ASSERT_TRUE(save);
  const auto record = parseProgressFile(*save);
  ASSERT_TRUE(record) << "not four CR LF lines in the plain number form:\n" << *save;
  EXPECT_EQ(record->quiltNumber, 1);
  EXPECT_EQ(record->quiltPoints, quilt(1).points);
  EXPECT_EQ(record->totalScore, 0);
  EXPECT_EQ(record->target, before->target);
  EXPECT_EQ(record->board, before->board);
  EXPECT_EQ(record->openRow, 7);
  EXPECT_EQ(record->openCol, 3);
  EXPECT_EQ(record->spare, before->spare);

  TerminalSession& again = startPlaying(withSave(*save));
  const auto resumed = readPlayScreen(again.model(), PatchPosition{7, 3});
  ASSERT_TRUE(resumed) << again.dump();
  EXPECT_EQ(resumed->target, before->target);
  EXPECT_EQ(resumed->board, before->board);
  EXPECT_EQ(resumed->openRow, 7);
  EXPECT_EQ(resumed->openCol, 3);
  EXPECT_EQ(resumed->spare, before->spare);
  EXPECT_EQ(again.model().text(1, 37, 4), "   0") << "a resumed game shows its total at once";

  // Quitting again without a move writes the very same file.
  ASSERT_TRUE(quitAndLeave(again)) << again.dump();
  EXPECT_EQ(again.directory().read(kProgressName), save);
}

// A save made by hand, open patch top right: everything on screen comes from it,
// and a move then a quit writes it back with only that move changed. The quilt's
// two top patches on the right differ, so the move down cannot finish it.
TEST_F(ResumeTest, HandMadeSaveIsShownAsWrittenAndWrittenBackAfterAMove) {
  ProgressRecord record = oneMoveFromDone(8, 25, 130, quilt(8).target);
  // Move the hole to the top-right patch by swapping it with the patch there.
  for (int i = 0; i < 4; ++i) {
    const int row = i / 2, column = i % 2;
    std::swap(record.board.at(11 + row, 1 + column), record.board.at(1 + row, 11 + column));
  }
  record.openRow = 1;
  record.openCol = 11;
  TerminalSession& game = startPlaying(withSave(progressFileText(record)));
  EXPECT_TRUE(showsText(game, 1, 9, " 8 ")) << game.dump();
  EXPECT_TRUE(showsText(game, 1, 21, " 25"));
  EXPECT_TRUE(showsText(game, 1, 37, " 130"));
  const auto shown = readPlayScreen(game.model(), PatchPosition{1, 11});
  ASSERT_TRUE(shown) << game.dump();
  EXPECT_EQ(shown->target, record.target);
  EXPECT_EQ(shown->board, record.board);
  EXPECT_EQ(shown->openRow, 1);
  EXPECT_EQ(shown->openCol, 11);
  EXPECT_EQ(shown->spare, record.spare);

  game.press(ArrowKey::Down);
  ASSERT_TRUE(game.waitFor([&] {
    const auto play = readPlayScreen(game.model(), PatchPosition{3, 11});
    return play && play->openRow == 3;
  })) << game.dump();
  game.waitForQuiet(100ms);
  ASSERT_TRUE(quitAndLeave(game)) << game.dump();
  const auto written = game.directory().read(kProgressName);
  ASSERT_TRUE(written);
  EXPECT_TRUE(written->starts_with(" 8  25  130 \r\n")) << *written;
  const auto back = parseProgressFile(*written);
  ASSERT_TRUE(back) << *written;
  ProgressRecord expected = record;
  for (int i = 0; i < 4; ++i) {
    const int row = i / 2, column = i % 2;
    expected.board.at(1 + row, 11 + column) = record.board.at(3 + row, 11 + column);
    expected.board.at(3 + row, 11 + column) = 0;
  }
  expected.openRow = 3;
  EXPECT_EQ(*back, expected);
}

}  // namespace
}  // namespace tesselor::e2e

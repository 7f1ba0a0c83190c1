// Terminals too small for the screen: the notice, keys held until the screen
// fits, and the repaint from the screen model after a resize.
#include <signal.h>

#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"

namespace tesselor::e2e {
namespace {

using TerminalSizeTest = GameTest;

bool noticeShown(const TerminalSession& session) {
  return session.terminal().rowText(0).starts_with(kEnlargeNotice);
}

TEST_F(TerminalSizeTest, StartingTooSmallShowsTheNoticeAndAKeyTypedThenIsKept) {
  SessionOptions options = gameOptions();
  options.rows = 20;
  options.columns = 39;
  TerminalSession& game = start(options);
  ASSERT_TRUE(game.waitFor([&] { return noticeShown(game); })) << game.dump();
  game.type(" ");
  // Longer than the whole title sequence, which then waits for its key.
  game.waitForQuiet(1500ms);
  EXPECT_TRUE(noticeShown(game)) << game.dump();

  game.resize(25, 80);
  EXPECT_TRUE(game.waitFor([&] { return playReady(game); }))
      << "the key typed while too small ends the title" << game.dump();
}

// Held, not acted on: a hang-up while still too small saves the board as it
// was before the key.
TEST_F(TerminalSizeTest, MoveTypedWhileTooSmallIsNotPlayedWhileTooSmall) {
  TerminalSession& game = startPlaying();
  const auto before = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(before) << game.dump();
  game.resize(24, 80);
  ASSERT_TRUE(game.waitFor([&] { return noticeShown(game); })) << game.dump();
  game.press(ArrowKey::Up);
  game.waitForQuiet(300ms);
  game.sendSignal(SIGHUP);
  ASSERT_TRUE(game.waitForExit()) << game.dump();
  const auto saved = parseProgressFile(game.directory().read(kProgressName).value_or(""));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->board, before->board);
  EXPECT_EQ(saved->openRow, 11);
}

TEST_F(TerminalSizeTest, ShrinkingMidQuiltHoldsTheMoveAndEnlargingRepaintsAndPlaysIt) {
  TerminalSession& game = startPlaying();
  const auto before = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(before) << game.dump();

  game.resize(25, 39);
  ASSERT_TRUE(game.waitFor([&] { return noticeShown(game); })) << game.dump();
  game.press(ArrowKey::Up);
  game.waitForQuiet(300ms);
  EXPECT_TRUE(noticeShown(game)) << game.dump();

  // A different size than at the start: the model is centred afresh.
  game.resize(30, 100);
  ASSERT_TRUE(game.waitFor([&] {
    const auto now = readPlayScreen(game.model());
    return now && now->openRow == 9 && playReady(game);
  })) << game.dump();
  const auto after = readPlayScreen(game.model());
  EXPECT_EQ(after->target, before->target);
  EXPECT_EQ(after->spare, before->spare);
  ColourGrid expected = before->board;
  for (int column = 1; column <= 2; ++column) {
    expected.at(11, column) = before->board.at(9, column);
    expected.at(12, column) = before->board.at(10, column);
    expected.at(9, column) = 0;
    expected.at(10, column) = 0;
  }
  EXPECT_EQ(after->board, expected) << "exactly the one move, played after the resize";
  EXPECT_TRUE(showsText(game, 1, 1, kStatusLabel.substr(0, 8)));
}

}  // namespace
}  // namespace tesselor::e2e

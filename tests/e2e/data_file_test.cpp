// The data-file screen: without TESLR.DAT the game ends with its message, which
// stays readable on the shell's screen, and it never touches the save.
#include "tests/e2e/game_fixture.h"

namespace tesselor::e2e {
namespace {

using DataFileTest = GameTest;

// The message stands at row 10, column 5 of the 80-column screen; after the end
// it is echoed to the shell's screen as plain text.
void expectMessageLeftOnTheShell(TerminalSession& game) {
  const auto status = game.waitForExit(2s);
  ASSERT_TRUE(status) << "the data-file screen waits for no key" << game.dump();
  EXPECT_FALSE(status->exited && status->code == 0) << describe(*status);
  EXPECT_TRUE(status->exited) << describe(*status);
  EXPECT_FALSE(game.terminal().altScreen());
  EXPECT_TRUE(game.terminal().contains("    " + std::string(kDataFileMessage))) << game.dump();
}

TEST_F(DataFileTest, NewGameWithoutTheDataFileEndsOnTheMessage) {
  TerminalSession& game = start(gameOptions(false));
  ASSERT_TRUE(passTitle(game)) << game.dump();
  expectMessageLeftOnTheShell(game);
  EXPECT_FALSE(game.directory().exists(kProgressName));
}

// A resumed quilt is played from the save alone; the data file is needed only
// when it is done, and then the save must survive the failure unchanged.
TEST_F(DataFileTest, ResumedQuiltGivenUpWithoutTheDataFileLeavesTheSaveUntouched) {
  const std::string saved = progressFileText(oneMoveFromDone(4, 30, 77, quilt(4).target));
  SessionOptions options = gameOptions(false);
  options.files.emplace_back(kProgressName, saved);
  TerminalSession& game = startPlaying(options);
  EXPECT_TRUE(showsText(game, 1, 9, " 4 ")) << game.dump();
  game.type(">");
  ASSERT_TRUE(game.waitFor([&] { return quiltPromptShown(game); })) << game.dump();
  game.enter();
  expectMessageLeftOnTheShell(game);
  EXPECT_EQ(game.directory().read(kProgressName), saved);
}

}  // namespace
}  // namespace tesselor::e2e

// The data-file screen: without TESLR.DAT the game ends with its message, which
// stays readable on the shell's screen, and it never touches the save.
#include "tests/e2e/game_fixture.h"

namespace tesselor::e2e {
namespace {

using DataFileTest = GameTest;

// The text of a terminal row (from 0) without its trailing blanks.
std::string trimmedRow(const TerminalSession& game, int row) {
  std::string text = game.terminal().rowText(row);
  return text.erase(text.find_last_not_of(' ') + 1);
}

// The message stands at row 10, column 5 of the 80-column screen, drawn on the
// game's screen as every screen is; after the end the shell's screen gets its
// text line alone, where the shell's cursor was (here the top), with no run of
// blank lines above it.
void expectMessageLeftOnTheShell(TerminalSession& game) {
  const auto status = game.waitForExit(2s);
  ASSERT_TRUE(status) << "the data-file screen waits for no key" << game.dump();
  EXPECT_FALSE(status->exited && status->code == 0) << describe(*status);
  EXPECT_TRUE(status->exited) << describe(*status);
  EXPECT_FALSE(game.terminal().altScreen());
  const std::string& output = game.output();
  const std::size_t shellBack = output.rfind("\x1b[?1049l");
  ASSERT_NE(shellBack, std::string::npos) << "the game's screen was never left";
  EXPECT_NE(output.substr(0, shellBack).find(kDataFileMessage), std::string::npos)
      << "the message was never drawn on the game's screen";
  EXPECT_EQ(trimmedRow(game, 0), "    " + std::string(kDataFileMessage)) << game.dump();
  for (int row = 1; row < game.terminal().rows(); ++row) EXPECT_EQ(trimmedRow(game, row), "");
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

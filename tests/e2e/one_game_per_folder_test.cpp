// One game at a time in a folder: a second game started where one is playing
// says so on one line and leaves without touching the terminal, so the first
// game's saves are never undone by the other's; a game that was killed leaves
// the folder free.
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"

namespace tesselor::e2e {
namespace {

using OneGamePerFolder = GameTest;

// The folder is named for the player with their home as "~".
SessionOptions homeAbove(SessionOptions options) {
  options.environment.emplace_back("HOME", std::filesystem::temp_directory_path().string());
  return options;
}

SessionOptions inFolderOf(const TerminalSession& first) {
  SessionOptions options = homeAbove(gameOptions(false));
  options.sharedDirectory = first.directory().path();
  return options;
}

TEST_F(OneGamePerFolder, ASecondGameIsRefusedAndTheFirstSavesAsItStood) {
  TerminalSession& first = startPlaying(homeAbove(gameOptions()));
  first.press(ArrowKey::Up);
  ASSERT_TRUE(first.waitFor([&] {
    const auto play = readPlayScreen(first.model());
    return play && play->openRow == 9;
  })) << first.dump();
  const auto before = readPlayScreen(first.model());

  TerminalSession second(inFolderOf(first));
  const auto refused = second.waitForExit();
  ASSERT_TRUE(refused) << second.dump();
  EXPECT_EQ(*refused, (ExitStatus{true, 1, 0})) << describe(*refused);
  EXPECT_EQ(second.output(), "tesselor: a game is already running in ~/" +
                                 first.directory().path().filename().string() + "\r\n")
      << "one line, and nothing else sent to the terminal";

  ASSERT_TRUE(quitAndLeave(first)) << first.dump();
  const auto saved = first.directory().read(kProgressName);
  ASSERT_TRUE(saved);
  const auto record = parseProgressFile(*saved);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->board, before->board) << "the first game's quilt, as it was left";
}

TEST_F(OneGamePerFolder, AKilledGameLeavesTheFolderFree) {
  TerminalSession& first = start();
  ASSERT_TRUE(first.waitFor([&] { return showsText(first, 2, 2, "BRACKENFOLD"); })) << first.dump();
  first.sendSignal(SIGKILL);
  ASSERT_TRUE(first.waitForExit());

  TerminalSession second(inFolderOf(first));
  EXPECT_TRUE(e2e::startPlaying(second)) << second.dump();
}

}  // namespace
}  // namespace tesselor::e2e

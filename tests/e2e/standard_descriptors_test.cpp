// Started with a standard descriptor closed (as `2>&-` or `<&-` in a shell does):
// the game must neither take the gap for a file of its own nor wait on it.
#include <unistd.h>

#include "tests/e2e/game_fixture.h"

namespace tesselor::e2e {
namespace {

using StandardDescriptorsTest = GameTest;

// What a second of waiting costs the game, in CPU time.
std::chrono::nanoseconds cpuOverASecond(TerminalSession& game) {
  const auto before = game.cpuTime();
  game.waitForQuiet(1s, 2s);
  return game.cpuTime() - before;
}

TEST_F(StandardDescriptorsTest, WithoutStandardErrorTheGameWaitsIdleAndPlays) {
  SessionOptions options = gameOptions();
  options.closedDescriptors = {STDERR_FILENO};
  TerminalSession& game = start(options);
  ASSERT_TRUE(game.waitFor([&] { return titleWaiting(game); })) << game.dump();
  EXPECT_LT(cpuOverASecond(game), 100ms) << "the wait for a key spins";

  game.type(" ");
  ASSERT_TRUE(game.waitFor([&] { return playReady(game); })) << game.dump();
  game.type("q");
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 18, 8, kExitPrompt); })) << game.dump();
  game.type("x");
  const auto status = game.waitForExit(1s);
  ASSERT_TRUE(status) << game.dump();
  EXPECT_EQ(*status, (ExitStatus{true, 0, 0})) << describe(*status);
  EXPECT_TRUE(game.directory().exists(kProgressName));
}

// No keyboard at all: the screen that waits for a key cannot be answered, so the
// game ends at once, as when the terminal goes away.
TEST_F(StandardDescriptorsTest, WithoutStandardInputTheGameEndsInsteadOfWaitingForever) {
  SessionOptions options = gameOptions();
  options.closedDescriptors = {STDIN_FILENO};
  TerminalSession& game = start(options);
  const auto status = game.waitForExit(2s);
  ASSERT_TRUE(status) << "still waiting for a key" << game.dump();
  EXPECT_EQ(*status, (ExitStatus{true, 1, 0})) << describe(*status);
  EXPECT_TRUE(game.terminal().contains("incompatible condition with your hardware."))
      << game.dump();
}

}  // namespace
}  // namespace tesselor::e2e

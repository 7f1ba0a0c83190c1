// A terminal that stops reading (an ssh connection that stalls before it drops):
// the game's writes fill the terminal's buffer and find no room, yet a hang-up
// still saves the quilt at once and the game still ends, its last writes given up.
#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/e2e/game_fixture.h"

namespace tesselor::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Each resize signal makes the game draw its whole screen again: far more than a
// terminal's buffer holds once nobody reads it.
void fillTheTerminal(TerminalSession& game) {
  for (int redraw = 0; redraw < 100; ++redraw) {
    game.sendSignal(SIGWINCH);
    std::this_thread::sleep_for(10ms);
  }
}

bool within(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
  const auto end = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST_F(GameTest, AHangUpWhileTheTerminalTakesNoOutputStillSavesAndEnds) {
  TerminalSession& game = startPlaying();
  game.press(ArrowKey::Up);
  ASSERT_TRUE(game.waitForQuiet(100ms));
  fillTheTerminal(game);  // from here on nothing is read

  game.sendSignal(SIGHUP);
  // A second is the goal; the limit here is looser only for a loaded machine:
  // a game stuck in its write never saves at all.
  EXPECT_TRUE(within(5s, [&] { return game.directory().exists(kProgressName); }))
      << "no save while the terminal was stalled";
  EXPECT_TRUE(within(5s, [&] { return !game.running(); })) << "stuck on the way out";
  const auto status = game.waitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, (ExitStatus{true, 128 + SIGHUP, 0})) << describe(*status);
}

}  // namespace
}  // namespace tesselor::e2e

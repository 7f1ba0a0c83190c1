// Ctrl-Z: the game gives the terminal back as the shell left it (main screen,
// cursor shown) and, once continued, takes it again and redraws every cell.
// The harness runs the game as a session leader without a shell, where the
// kernel lets no stop signal stop it, so the game goes on at once: what is
// checked is the way out and back, the stop itself in the signal tests.
#include <optional>

#include "hosts/terminal/control_strings.h"
#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"

namespace tesselor::e2e {
namespace {

constexpr std::string_view kSuspendKey = "\x1a";

using SuspendTest = GameTest;

// What the player sees: a blank shows no foreground, whichever one drew it.
std::vector<TerminalCell> looks(const TerminalSession& game) {
  std::vector<TerminalCell> cells = game.model().snapshot();
  for (TerminalCell& cell : cells)
    if (cell.character == U' ') cell.foreground = kDefaultColour;
  return cells;
}

TEST_F(SuspendTest, CtrlZLeavesTheFullScreenAndTheReturnRedrawsEveryCell) {
  TerminalSession& game = startPlaying();
  ASSERT_TRUE(game.waitForQuiet(300ms));
  const std::vector<TerminalCell> before = looks(game);
  const std::size_t written = game.output().size();
  const auto strings = host::ControlStrings::load("xterm-256color");
  ASSERT_TRUE(strings);

  game.type(kSuspendKey);
  ASSERT_TRUE(game.waitFor([&] {
    return game.output().find(strings->enterFullScreen(), written) != std::string::npos &&
           looks(game) == before;
  })) << game.dump();
  const std::size_t left = game.output().find(strings->leaveFullScreen(), written);
  ASSERT_NE(left, std::string::npos) << "the main screen was not given back";
  EXPECT_NE(game.output().rfind(strings->showCursor(), left), std::string::npos);
  EXPECT_TRUE(game.terminal().altScreen());
  EXPECT_FALSE(game.terminal().cursorVisible());

  // Still at the move loop.
  const auto board = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(board);
  game.press(ArrowKey::Up);
  EXPECT_TRUE(game.waitFor([&] {
    return readPlayScreen(game.model(), PatchPosition{9, 1}).has_value();
  })) << game.dump();
}

}  // namespace
}  // namespace tesselor::e2e

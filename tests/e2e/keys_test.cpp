// Keys as terminals send them: Alt with a character arrives as Escape and the
// character in one burst and must not quit; typed-ahead keys are held only as
// far as a keyboard buffer holds them, so a flood of keys never turns into
// minutes of moves, a spinning core, or a Ctrl-C stuck behind it.
#include <signal.h>

#include <ostream>
#include <string>

#include "game_fixture.h"
#include "play_screen.h"

namespace tesselor::e2e {
namespace {

using KeysTest = GameTest;

bool openPatchAt(const TerminalSession& game, int row, int column) {
  const auto play = readPlayScreen(game.model());
  return play && play->openRow == row && play->openCol == column;
}

TEST_F(KeysTest, AltWithACharacterIsAKeyWithoutAMeaningAndEscapeStillQuits) {
  TerminalSession& game = startPlaying();
  for (const char* alt : {"\x1bx", "\x1bq", "\x1bQ", "\x1b["}) {
    SCOPED_TRACE(testing::PrintToString(alt));
    game.type(alt);
    game.waitForQuiet(200ms);
    EXPECT_TRUE(playReady(game)) << game.dump();
    EXPECT_TRUE(openPatchAt(game, 11, 1)) << game.dump();
  }
  EXPECT_FALSE(game.directory().exists(kProgressName)) << "Alt saved the game";
  const auto pressed = TerminalSession::Clock::now();
  game.escape();
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 5, 8, kSavedText); }, 1s)) << game.dump();
  EXPECT_LT(TerminalSession::Clock::now() - pressed, 500ms);
}

}  // namespace
}  // namespace tesselor::e2e

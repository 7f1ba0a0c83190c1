// A window one row short, as a desktop launch opens it: a terminal emulator is
// asked once to grow and is put back at the end; one that refuses keeps the
// notice; the Linux console and the multiplexers are never asked.
#include <signal.h>

#include <cstdlib>
#include <optional>

#include "tests/e2e/game_fixture.h"

namespace tesselor::e2e {
namespace {

using WindowGrowthTest = GameTest;

SessionOptions shortWindow() {
  SessionOptions options = gameOptions();
  options.rows = 24;
  options.columns = 80;
  return options;
}

bool noticeShown(const TerminalSession& session) {
  return session.terminal().rowText(0).starts_with(kEnlargeNotice);
}

TEST_F(WindowGrowthTest, AGrowingWindowGetsThePlayScreenAndItsOldSizeBack) {
  SessionOptions options = shortWindow();
  options.growOnRequest = true;
  TerminalSession& game = startPlaying(options);
  EXPECT_EQ(game.terminal().rows(), 25);
  EXPECT_EQ(game.terminal().columns(), 80);

  game.type("q");
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 18, 8, kExitPrompt); })) << game.dump();
  game.type(" ");
  ASSERT_TRUE(game.waitForExit()) << game.dump();
  const std::vector<WindowRequest> asked = {{25, 80}, {24, 80}};
  EXPECT_EQ(game.terminal().windowRequests(), asked);
  EXPECT_EQ(game.terminal().rows(), 24);
}

// A crash puts the window back too, but, as a normal end does, only while it
// still has the size the game asked for: a window the player has enlarged by
// hand since keeps its size.
TEST_F(WindowGrowthTest, ACrashPutsTheWindowBackOnlyWhenThePlayerHasNotResizedIt) {
  const struct {
    const char* name;
    std::optional<WindowRequest> playersSize;
    std::vector<WindowRequest> asked;
  } cases[] = {
      {"left as the game asked", std::nullopt, {{25, 80}, {24, 80}}},
      {"enlarged by the player", WindowRequest{30, 100}, {{25, 80}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    SessionOptions options = shortWindow();
    options.growOnRequest = true;
    // Under AddressSanitizer the crash is the game's own handler's, not the
    // sanitizer's report.
    const char* asan = getenv("ASAN_OPTIONS");
    options.environment.push_back(
        {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":handle_segv=0"});
    TerminalSession& game = startPlaying(options);
    if (test.playersSize) {
      game.resize(test.playersSize->rows, test.playersSize->columns);
      game.waitForQuiet(100ms);
    }
    game.sendSignal(SIGSEGV);
    const auto status = game.waitForExit();
    ASSERT_TRUE(status) << game.dump();
    // Dead of the signal, or, under a sanitizer, ended by its report.
    EXPECT_TRUE(status->signal == SIGSEGV || (status->exited && status->code != 0))
        << describe(*status);
    EXPECT_EQ(game.terminal().windowRequests(), test.asked);
  }
}

TEST_F(WindowGrowthTest, ARefusingWindowKeepsTheNoticeAndIsAskedOnlyOnce) {
  TerminalSession& game = start(shortWindow());
  ASSERT_TRUE(game.waitFor([&] { return noticeShown(game); })) << game.dump();
  game.resize(25, 80);
  ASSERT_TRUE(game.waitFor([&] { return game.terminal().contains("p r e s e n t s"); }))
      << game.dump();
  game.resize(24, 80);
  ASSERT_TRUE(game.waitFor([&] { return noticeShown(game); })) << game.dump();
  game.waitForQuiet(300ms);
  const std::vector<WindowRequest> asked = {{25, 80}};
  EXPECT_EQ(game.terminal().windowRequests(), asked);
}

TEST_F(WindowGrowthTest, TheConsoleAndTheMultiplexersAreNeverAsked) {
  const struct {
    const char* name;
    std::string term;
    std::pair<std::string, std::string> variable;
  } cases[] = {
      {"the Linux console", "linux", {"LANG", "C.UTF-8"}},
      {"inside tmux", "xterm-256color", {"TMUX", "/tmp/tmux-0/default,1,0"}},
      {"inside screen", "screen-256color", {"LANG", "C.UTF-8"}},
      {"inside screen with an xterm TERM", "xterm-256color", {"STY", "1.pts-0.host"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    SessionOptions options = shortWindow();
    options.term = test.term;
    options.environment.push_back(test.variable);
    options.growOnRequest = true;
    TerminalSession& game = start(options);
    ASSERT_TRUE(game.waitFor([&] { return noticeShown(game); })) << game.dump();
    game.waitForQuiet(200ms);
    EXPECT_EQ(game.terminal().windowRequests(), std::vector<WindowRequest>{});
  }
}

}  // namespace
}  // namespace tesselor::e2e

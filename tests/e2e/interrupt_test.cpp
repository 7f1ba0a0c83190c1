// Leaving without a quit key: a hang-up, a termination request, or the terminal
// going away. The game ends within a second, puts the terminal back, keeps the
// quilt in play, which the next start shows as it stood (after a match, the
// points, with the quilt that comes next), and leaves in the shell only a line
// saying so.
#include <signal.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"

namespace tesselor::e2e {
namespace {

struct Ending {
  const char* name;
  int signal;                 // 0: the terminal is closed instead
  const char* key = nullptr;  // typed instead: the terminal turns it into the signal
};

void PrintTo(const Ending& value, std::ostream* out) {
  *out << value.name;
}

class GameEnding : public GameTest, public testing::WithParamInterface<Ending> {
 protected:
  void end(TerminalSession& game) {
    if (GetParam().key != nullptr)
      game.type(GetParam().key);
    else if (GetParam().signal != 0)
      game.sendSignal(GetParam().signal);
    else
      game.closeTerminal();
  }

  // The game folder lies in the temporary folder, which the game is told is home.
  static SessionOptions homeAboveTheGameFolder(SessionOptions options = gameOptions()) {
    options.environment.emplace_back("HOME", std::filesystem::temp_directory_path().string());
    return options;
  }

  // The play screen stays out of the shell; a line says what became of the quilt.
  void expectShellTells(const TerminalSession& game, const std::string& line) {
    if (GetParam().signal == 0) return;  // nobody is left to read the shell
    for (int row = 0; row < game.terminal().rows(); ++row) {
      const std::string text = game.terminal().rowText(row);
      if (line.empty() || row > 0) {
        EXPECT_EQ(text.find_first_not_of(' '), std::string::npos)
            << "row " << row << " of the shell" << game.dump();
      } else {
        EXPECT_EQ(text.substr(0, line.size() + 1), line + " ") << game.dump();
      }
    }
  }

  void expectQuickCleanEnd(TerminalSession& game) {
    const auto start = TerminalSession::Clock::now();
    ASSERT_TRUE(game.waitFor([&] { return !game.running(); }, 3s));
    const auto took = TerminalSession::Clock::now() - start;
    EXPECT_LT(took, 1s) << "still running after "
                        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                        << " ms";
    const auto status = game.waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited) << describe(*status);
    if (GetParam().signal != 0) {
      EXPECT_FALSE(game.terminal().altScreen()) << "terminal not restored";
      EXPECT_TRUE(game.terminal().cursorVisible()) << "cursor left hidden";
    }
  }
};

TEST_P(GameEnding, MidQuiltEndsPromptlyAndTheNextStartShowsTheQuiltAsItStood) {
  TerminalSession& game = startPlaying(homeAboveTheGameFolder());
  game.press(ArrowKey::Up);
  game.press(ArrowKey::Right);
  ASSERT_TRUE(game.waitFor([&] {
    const auto play = readPlayScreen(game.model());
    return play && play->openRow == 9 && play->openCol == 3;
  })) << game.dump();
  game.waitForQuiet(100ms);
  const auto before = readPlayScreen(game.model());
  ASSERT_TRUE(before);

  end(game);
  expectQuickCleanEnd(game);
  const auto saved = game.directory().read(kProgressName);
  ASSERT_TRUE(saved) << "the quilt in play was not saved";
  expectShellTells(game, "Quilt 1 saved in ~/" + game.directory().path().filename().string() + ".");

  SessionOptions options = gameOptions();
  options.files.emplace_back(kProgressName, *saved);
  TerminalSession& again = start(options);
  ASSERT_TRUE(e2e::startPlaying(again)) << again.dump();
  const auto resumed = readPlayScreen(again.model());
  ASSERT_TRUE(resumed) << again.dump();
  EXPECT_EQ(resumed->target, before->target);
  EXPECT_EQ(resumed->board, before->board);
  EXPECT_EQ(resumed->openRow, 9);
  EXPECT_EQ(resumed->openCol, 3);
  EXPECT_EQ(resumed->spare, before->spare);
  EXPECT_TRUE(showsText(again, 1, 9, " 1 "));
}

TEST_P(GameEnding, AtTheEnterPromptAfterAMatchKeepsThePointsWithTheNextQuilt) {
  SessionOptions options = homeAboveTheGameFolder();
  options.files.emplace_back(kProgressName,
                             progressFileText(oneMoveFromDone(7, 25, 130, quilt(7).target)));
  TerminalSession& game = startPlaying(options);
  game.press(ArrowKey::Up);
  ASSERT_TRUE(game.waitFor([&] { return quiltPromptShown(game); })) << game.dump();
  ASSERT_EQ(game.model().text(1, 37, 4), " 155");

  end(game);
  expectQuickCleanEnd(game);
  const auto saved = game.directory().read(kProgressName);
  ASSERT_TRUE(saved);
  const auto record = parseProgressFile(*saved);
  ASSERT_TRUE(record) << *saved;
  EXPECT_EQ(record->quiltNumber, 8);
  EXPECT_EQ(record->totalScore, 155);
  EXPECT_EQ(patchesOf(withSpare(*record)), patchesOf(quilt(8).target)) << "a mixed quilt 8";
  expectShellTells(game, "Quilt 8 saved in ~/" + game.directory().path().filename().string() + ".");

  SessionOptions again = gameOptions();
  again.files.emplace_back(kProgressName, *saved);
  TerminalSession& next = startPlaying(again);
  EXPECT_TRUE(showsText(next, 1, 9, " 8 ")) << next.dump();
  EXPECT_EQ(next.model().text(1, 21, 3), formatted(quilt(8).points, 3));
  EXPECT_EQ(next.model().text(1, 37, 4), " 155");
  EXPECT_EQ(readGrid(next.model(), kTargetTop, kTargetLeft), quilt(8).target);
}

TEST_P(GameEnding, DuringTheTitleEndsPromptlyWithoutASave) {
  TerminalSession& game = start();
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 2, 2, "BRACKENFOLD"); })) << game.dump();
  end(game);
  expectQuickCleanEnd(game);
  EXPECT_FALSE(game.directory().exists(kProgressName));
  expectShellTells(game, "");  // nothing was in play, nothing saved
}

INSTANTIATE_TEST_SUITE_P(Ways, GameEnding,
                         testing::Values(Ending{"Hangup", SIGHUP}, Ending{"Terminate", SIGTERM},
                                         Ending{"TerminalClosed", 0},
                                         Ending{"ControlC", SIGINT, "\x03"},
                                         Ending{"ControlBackslash", SIGQUIT, "\x1c"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every other signal that would end the process by default ends the game as a
// hang-up does: a CPU limit reached, an alarm, a signal of a user's own.
class OtherEndingSignal : public GameEnding {};

TEST_P(OtherEndingSignal, SavesTheQuiltRestoresTheTerminalAndTellsTheShell) {
  TerminalSession& game = startPlaying(homeAboveTheGameFolder());
  game.press(ArrowKey::Up);
  ASSERT_TRUE(game.waitFor([&] {
    const auto play = readPlayScreen(game.model());
    return play && play->openRow == 9;
  })) << game.dump();
  end(game);
  expectQuickCleanEnd(game);
  EXPECT_EQ(game.waitForExit()->code, 128 + GetParam().signal);
  const auto saved = game.directory().read(kProgressName);
  ASSERT_TRUE(saved) << "the quilt in play was not saved";
  ASSERT_TRUE(parseProgressFile(*saved));
  expectShellTells(game, "Quilt 1 saved in ~/" + game.directory().path().filename().string() + ".");
}

INSTANTIATE_TEST_SUITE_P(Signals, OtherEndingSignal,
                         testing::Values(Ending{"CpuLimit", SIGXCPU}, Ending{"Alarm", SIGALRM},
                                         Ending{"User1", SIGUSR1}, Ending{"User2", SIGUSR2},
                                         Ending{"VirtualAlarm", SIGVTALRM},
                                         Ending{"Profiling", SIGPROF},
                                         Ending{"BadSystemCall", SIGSYS}, Ending{"Trap", SIGTRAP},
                                         Ending{"PowerFailure", SIGPWR},
                                         Ending{"StackFault", SIGSTKFLT}, Ending{"Io", SIGIO},
                                         Ending{"RealTime", SIGRTMIN + 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tesselor::e2e

// Quitting: the save, the exit screen with its shadow, and the way out to the
// shell, for each of the quit keys.
#include <ostream>
#include <string>

#include "tests/e2e/game_fixture.h"

namespace tesselor::e2e {
namespace {

constexpr int kBlack = 0;
constexpr int kGreen = 2;
constexpr int kCyan = 3;

// The cyan box (rows 4-19, columns 6-35) over the green one a row down and a
// column right, so green shows only along the right and the bottom.
int exitScreenBackground(int row, int column) {
  if (row >= 4 && row <= 19 && column >= 6 && column <= 35) return kCyan;
  if (row >= 5 && row <= 20 && column >= 7 && column <= 36) return kGreen;
  return kBlack;
}

void expectExitScreen(const ModelScreen& model) {
  int wrong = 0;
  for (int row = 1; row <= kModelRows; ++row) {
    for (int column = 1; column <= 40; ++column) {
      const bool text = (row == 5 && column >= 8 && column < 8 + int(kSavedText.size())) ||
                        (row == 18 && column >= 8 && column < 8 + int(kExitPrompt.size()));
      if (model.background(row, column) != exitScreenBackground(row, column) ||
          (!text && model.character(row, column) != U' ')) {
        if (++wrong <= 5)
          ADD_FAILURE() << "cell (" << row << ", " << column << ") background "
                        << model.background(row, column) << " character "
                        << toUtf8(model.character(row, column));
      }
    }
  }
  EXPECT_EQ(model.text(5, 8, int(kSavedText.size())), kSavedText);
  EXPECT_EQ(model.text(18, 8, int(kExitPrompt.size())), kExitPrompt);
  EXPECT_EQ(model.foreground(5, 8), kBlack);
  EXPECT_EQ(model.foreground(18, 8), kBlack);
}

struct QuitKey {
  const char* name;
  const char* bytes;
};

void PrintTo(const QuitKey& value, std::ostream* out) {
  *out << value.name;
}

class QuitKeys : public GameTest, public testing::WithParamInterface<QuitKey> {};

TEST_P(QuitKeys, SaveShowTheExitScreenAndAnyKeyEndsTheGame) {
  TerminalSession& game = startPlaying();
  game.type(GetParam().bytes);
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 18, 8, kExitPrompt); })) << game.dump();
  expectExitScreen(game.model());
  EXPECT_TRUE(game.running()) << "the exit screen waits for a key";
  EXPECT_TRUE(parseProgressFile(game.directory().read(kProgressName).value_or("")))
      << "the save is written before the exit screen";

  game.type("x");
  const auto status = game.waitForExit(1s);
  ASSERT_TRUE(status) << game.dump();
  EXPECT_EQ(*status, (ExitStatus{true, 0, 0})) << describe(*status);
  EXPECT_FALSE(game.terminal().altScreen()) << "the shell's screen is back";
  EXPECT_TRUE(game.terminal().cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, QuitKeys,
                         testing::Values(QuitKey{"q", "q"}, QuitKey{"Q", "Q"},
                                         QuitKey{"Escape", "\x1b"}),
                         [](const auto& info) { return std::string(info.param.name); });

using ExitScreenTest = GameTest;

// A lone Escape is told from the start of an arrow key by a timeout; it must
// stay short enough that leaving feels immediate.
TEST_F(ExitScreenTest, EscapeQuitsAndLeavesPromptly) {
  TerminalSession& game = startPlaying();
  auto pressed = TerminalSession::Clock::now();
  game.escape();
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 5, 8, kSavedText); }, 1s)) << game.dump();
  EXPECT_LT(TerminalSession::Clock::now() - pressed, 500ms);

  pressed = TerminalSession::Clock::now();
  game.escape();
  ASSERT_TRUE(game.waitFor([&] { return !game.running(); }, 1s));
  EXPECT_LT(TerminalSession::Clock::now() - pressed, 500ms);
}

}  // namespace
}  // namespace tesselor::e2e

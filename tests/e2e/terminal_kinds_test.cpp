// The game on different terminals: the same quilt colours whatever the palette
// (256 colours, or 8 with bold for the bright half, where PC and ANSI orders
// differ), blanks that never lean on bold (a terminal that brightens a bold
// cell's colour before showing a blank would turn frames and the status line
// white), only 7-bit bytes where the locale is not UTF-8, and the
// incompatible-display screen where there are no colours.
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"

namespace tesselor::e2e {
namespace {

constexpr int kDarkGrey = 8;
constexpr int kLightGrey = 7;

// Every terminal column of the model cell is a blank on that background,
// without bold or blink.
testing::AssertionResult plainBlank(const TerminalSession& game, int row, int column,
                                    int background) {
  const ModelScreen model = game.model();
  for (int half = 0; half < model.scale(); ++half) {
    const TerminalCell cell =
        game.terminal().cell(model.terminalRow(row), model.terminalColumn(column) + half);
    if (cell.character != U' ' || cell.background != background || cell.bold || cell.blink) {
      return testing::AssertionFailure()
             << "cell " << row << "," << column << " half " << half << ": background "
             << cell.background << (cell.bold ? ", bold" : "") << (cell.blink ? ", blink" : "");
    }
  }
  return testing::AssertionSuccess();
}

struct TerminalKind {
  const char* name;
  const char* term;
};

void PrintTo(const TerminalKind& value, std::ostream* out) {
  *out << value.name;
}

// The first target cell, row by row, in one of the bright colours 8-15; (0, 0)
// when there is none.
std::pair<int, int> firstBrightCell(const ColourGrid& target) {
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      if (target.at(row, column) >= kDarkGrey) return {row, column};
  return {0, 0};
}

class ColourTerminals : public GameTest, public testing::WithParamInterface<TerminalKind> {};

TEST_P(ColourTerminals, QuiltsAndTextsShowInTheirPcColours) {
  SessionOptions options = gameOptions();
  options.term = GetParam().term;
  TerminalSession& game = startPlaying(options);
  const auto play = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(play) << game.dump();
  EXPECT_EQ(play->target, quilt(1).target);
  EXPECT_EQ(patchesOf(withSpareInPlace(*play)), patchesOf(play->target));
  EXPECT_EQ(game.model().foreground(1, 2), kDarkGrey);
  EXPECT_EQ(game.model().background(1, 2), kLightGrey);
  EXPECT_EQ(game.model().foreground(23, 4), kLightGrey);
  EXPECT_EQ(game.model().background(23, 4), 0);

  EXPECT_TRUE(plainBlank(game, kTargetTop - 1, kTargetLeft - 1, kLightGrey)) << "frame corner";
  EXPECT_TRUE(plainBlank(game, 1, 1, kLightGrey)) << "status line";
  // A bright colour, which eight-colour terminals can show only as bold.
  const auto [row, column] = firstBrightCell(quilt(1).target);
  ASSERT_GT(row, 0) << "quilt 1 has no bright colour";
  EXPECT_EQ(game.model().cellColour(kTargetTop + row - 1, kTargetLeft + column - 1),
            quilt(1).target.at(row, column));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ColourTerminals,
                         testing::Values(TerminalKind{"Xterm256", "xterm-256color"},
                                         TerminalKind{"Tmux256", "tmux-256color"},
                                         TerminalKind{"Screen256", "screen-256color"},
                                         TerminalKind{"Screen8", "screen"},
                                         TerminalKind{"Xterm8", "xterm"},
                                         TerminalKind{"LinuxConsole8", "linux"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A locale that is not UTF-8 (C, POSIX, an 8-bit one) means a terminal that
// reads bytes as characters of its own: a UTF-8 block there is two C1 controls
// and a stray letter. The game sends no byte above 127, and the quilt still
// shows in its colours, its blocks drawn as coloured blanks or from the
// terminal's line-drawing set.
struct LocaleKind {
  const char* name;
  const char* locale;  // LC_ALL
  const char* term;
  // The test's terminal draws the terminal type's line-drawing block: libvterm
  // has the checker board of xterm's set, not the solid block of linux's.
  bool blocksReadable = true;
};

void PrintTo(const LocaleKind& value, std::ostream* out) {
  *out << value.name;
}

class EightBitLocales : public GameTest, public testing::WithParamInterface<LocaleKind> {};

TEST_P(EightBitLocales, SendOnlySevenBitBytesAndStillShowTheQuilt) {
  SessionOptions options = gameOptions();
  options.term = GetParam().term;
  options.environment.emplace_back("LC_ALL", GetParam().locale);
  TerminalSession& game = startPlaying(options);
  if (GetParam().blocksReadable) {
    const auto play = readPlayScreen(game.model(), PatchPosition{11, 1});
    ASSERT_TRUE(play) << game.dump();
    EXPECT_EQ(play->target, quilt(1).target);
    EXPECT_EQ(patchesOf(withSpareInPlace(*play)), patchesOf(play->target));
  }
  const std::string& output = game.output();
  const auto high = std::find_if(output.begin(), output.end(),
                                 [](char byte) { return static_cast<unsigned char>(byte) > 127; });
  EXPECT_EQ(high, output.end()) << "a byte above 127 at offset " << (high - output.begin());
}

INSTANTIATE_TEST_SUITE_P(Locales, EightBitLocales,
                         testing::Values(LocaleKind{"CXterm8", "C", "xterm"},
                                         LocaleKind{"PosixXterm256", "POSIX", "xterm-256color"},
                                         LocaleKind{"CLinuxConsole8", "C", "linux", false},
                                         LocaleKind{"CScreen8", "C", "screen", false}),
                         [](const auto& info) { return std::string(info.param.name); });

using TerminalKindTest = GameTest;

TEST_F(TerminalKindTest, TerminalWithoutColoursGetsTheIncompatibleDisplayScreen) {
  SessionOptions options = gameOptions();
  options.term = "vt100";
  TerminalSession& game = start(options);
  ASSERT_TRUE(game.waitFor([&] {
    return game.terminal().contains("Press any key to return to DOS.");
  })) << game.dump();
  for (const char* line :
       {"This software is designed to run on IBM and",
        "compatible PCs with video adapters capable of",
        "displaying 16 colors and a 40 column width.", "An error has been detected indicating an",
        "incompatible condition with your hardware."})
    EXPECT_TRUE(game.terminal().contains(line)) << line << game.dump();
  EXPECT_TRUE(game.terminal().contains("TESSELOR V1.0"));
  EXPECT_TRUE(game.running()) << "the screen waits for a key";

  game.type("x");
  ASSERT_TRUE(game.waitForExit(1s)) << game.dump();
  EXPECT_FALSE(game.directory().exists(kProgressName));
}

// A terminal type terminfo does not know can show nothing at all, so the game
// says what is wrong in one line and ends without waiting for a key.
TEST_F(TerminalKindTest, UnknownTerminalTypeEndsAtOnceSayingHowToSetIt) {
  for (const char* term : {"bogus", ""}) {
    SCOPED_TRACE(std::string("TERM=") + term);
    SessionOptions options = gameOptions();
    options.term = term;
    options.columns = 120;  // the line is wider than 80
    TerminalSession& game = start(options);
    const auto status = game.waitForExit(2s);
    ASSERT_TRUE(status) << game.dump();
    EXPECT_EQ(*status, (ExitStatus{true, 1, 0})) << describe(*status);
    const std::string line = "tesselor: unknown terminal type '" + std::string(term) +
                             "'; set TERM to your terminal, e.g. xterm-256color";
    EXPECT_EQ(game.terminal().rowText(0).substr(0, line.size() + 1), line + " ") << game.dump();
    EXPECT_FALSE(game.terminal().contains("hardware")) << game.dump();
    EXPECT_FALSE(game.directory().exists(kProgressName));
  }
}

}  // namespace
}  // namespace tesselor::e2e

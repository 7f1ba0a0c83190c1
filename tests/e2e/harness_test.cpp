// The harness itself, against small shell programs whose output is known: if
// these fail, no end-to-end result can be trusted.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>

#include "tests/harness/terminal_session.h"

namespace tesselor::e2e {
namespace {

// Runs one-line shell scripts in a terminal session and compares what the harness reports with
// output worked out by hand: colours, cell positions, bytes, exit codes and signals. Each script
// goes to sh as a single argument, so a doubled backslash here reaches the shell's printf as an
// escape. Scripts that must still be running when a test acts print a word or switch screens
// first, and the test waits for that.
SessionOptions shell(const std::string& script, int rows = 25, int columns = 80) {
  SessionOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", script};
  options.rows = rows;
  options.columns = columns;
  return options;
}

// The sgr text goes between the escape bracket and the closing m; the two numbers are the PC
// colours expected back.
struct ColourCase {
  const char* name;
  const char* sgr;
  int foreground;
  int background;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const ColourCase& value, std::ostream* out) {
  *out << value.name;
}

class HarnessColours : public testing::TestWithParam<ColourCase> {};

TEST_P(HarnessColours, ReadsPaletteEntriesBackAsPcColours) {
  const ColourCase c = GetParam();
  TerminalSession session(shell(std::string("printf '\\033[") + c.sgr + "mX\\033[0m'"));
  ASSERT_TRUE(session.waitForExit());
  // Terminal cells count from 0, while the model screen in the tests below counts from 1.
  const TerminalCell cell = session.terminal().cell(0, 0);
  EXPECT_EQ(cell.character, U'X');
  EXPECT_EQ(cell.foreground, c.foreground);
  EXPECT_EQ(cell.background, c.background);
}

// PC numbering differs from the SGR order: SGR 31 is red, PC colour 4, and bold adds 8 to give 12.
// Reverse video turns green on blue, 2 and 1, into 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Palettes, HarnessColours,
    testing::Values(ColourCase{"GreenOnBlue256", "38;5;34;48;5;19", 2, 1},
                    ColourCase{"WhiteOnBlack256", "38;5;231;48;5;16", 15, 0},
                    ColourCase{"BrownOnLightGrey256", "38;5;130;48;5;248", 6, 7},
                    ColourCase{"LightBlueOnRed16", "94;41", 9, 4},
                    ColourCase{"BoldRedIsLightRed8", "1;31;46", 12, 3},
                    ColourCase{"ReverseVideoSwaps", "7;38;5;34;48;5;19", 1, 2},
                    ColourCase{"OffPaletteAndDefault", "38;5;100", kUnknownColour, kDefaultColour}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Harness, ModelCellsAreCentredAndTwoColumnsWideOnWideTerminals) {
  // 100 x 30: the 40-column model takes 80 columns from column 11, 25 rows from row 3.
  TerminalSession session(
      shell("printf '\\033[3;11HA\\033[5;13H\\033[48;5;34m  \\033[0m"
            "\\033[5;15H\\033[38;5;37m\\342\\226\\210\\342\\226\\210\\033[0m"
            "\\033[5;17H\\033[48;5;34m \\033[48;5;37m \\033[0m'",
            30, 100));
  ASSERT_TRUE(session.waitForExit());
  const ModelScreen model = session.model();
  EXPECT_EQ(model.scale(), 2);
  EXPECT_EQ(model.text(1, 1, 2), "A ");
  // Model column 2 starts at terminal column 11 + 2 * (2 - 1) = 13, and model row 3 is terminal
  // row 3 + 2 = 5, where the script put the green blanks.
  EXPECT_EQ(model.cellColour(3, 2), 2);           // blanks on green
  EXPECT_EQ(model.cellColour(3, 3), 3);           // full blocks in cyan
  EXPECT_EQ(model.cellColour(3, 4), kNotABlock);  // the halves disagree
  EXPECT_EQ(model.cellColour(1, 1), kNotABlock);  // a letter
}

// Two columns per cell would need 80, more than the 60 here, so the scale drops to 1. An 80-column
// model cannot fit at all.
TEST(Harness, NarrowTerminalsGetOneColumnPerModelCell) {
  TerminalSession session(shell("printf '\\033[25;50HZ'", 25, 60));
  ASSERT_TRUE(session.waitForExit());
  const ModelScreen model = session.model();
  EXPECT_EQ(model.scale(), 1);
  EXPECT_EQ(model.text(25, 40, 1), "Z");  // (60 - 40) / 2 = 10 columns to the left
  EXPECT_FALSE(ModelScreen(session.terminal(), 80).fits());
}

// The script's read returns only at the end of a line, so the text needs the Enter after it. Exit
// code 3 cannot be mistaken for an ordinary success.
TEST(Harness, TypedKeysReachTheProgramAndItsExitCodeComesBack) {
  TerminalSession session(shell("read line; printf 'got:%s' \"$line\"; exit 3"));
  session.type("hello");
  session.enter();
  ASSERT_TRUE(session.waitFor([&] { return session.terminal().contains("got:hello"); }))
      << session.dump();
  const auto status = session.waitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, (ExitStatus{true, 3, 0}));
}

TEST(Harness, CountsEveryByteTheProgramWrites) {
  TerminalSession session(shell("printf '0123456789'; printf '\\033[1;1Habc'"));
  ASSERT_TRUE(session.waitForExit());
  // 10 digits, 6 bytes of cursor movement and 3 letters make 19. The letters overwrite the first
  // digits on screen, so counting visible cells would give only 10.
  EXPECT_EQ(session.bytesWritten(), 19u);
  EXPECT_EQ(session.output(), "0123456789\x1b[1;1Habc");
}

TEST(Harness, SignalsReachTheProgram) {
  TerminalSession session(shell("trap 'exit 7' TERM; printf ready; while :; do sleep 0.02; done"));
  // The trap is set before the word is printed; a signal sent earlier could kill the shell by
  // default instead of giving code 7.
  ASSERT_TRUE(session.waitFor([&] { return session.terminal().contains("ready"); }));
  session.sendSignal(SIGTERM);
  const auto status = session.waitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, (ExitStatus{true, 7, 0}));
}

// The read ends too when the terminal goes (and may end before the hang-up
// arrives), so the program waits on after it: only the hang-up ends it.
TEST(Harness, ClosingTheTerminalHangsTheProgramUp) {
  TerminalSession session(shell("printf ready; read x; sleep 5; exit 0"));
  ASSERT_TRUE(session.waitFor([&] { return session.terminal().contains("ready"); }));
  session.closeTerminal();
  // Shorter than the script's sleep of 5 seconds, so an end of input alone cannot end the program
  // in time.
  const auto status = session.waitForExit(1s);
  ASSERT_TRUE(status);
  EXPECT_FALSE(status->exited && status->code == 0) << describe(*status);
}

// The script's stty asks the kernel for the size, as rows then columns, while columns() asks the
// emulated terminal, so both sides of a resize are checked.
TEST(Harness, ResizeChangesTheKernelsWindowSizeAndTheTerminals) {
  TerminalSession session(
      shell("trap 'stty size; exit 0' WINCH; printf ready; while :; do sleep 0.02; done"));
  ASSERT_TRUE(session.waitFor([&] { return session.terminal().contains("ready"); }));
  session.resize(30, 100);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_EQ(session.terminal().columns(), 100);
  EXPECT_TRUE(session.terminal().contains("30 100")) << session.dump();
}

TEST(Harness, TheAlternateScreenIsLeftBehindOnReturn) {
  TerminalSession session(shell("printf 'MAIN\\033[?1049hALT'; read line; printf '\\033[?1049l'"));
  ASSERT_TRUE(session.waitFor([&] { return session.terminal().altScreen(); }));
  EXPECT_TRUE(session.terminal().contains("ALT"));
  // The terminal's default input setting turns the carriage return into the line end that read
  // waits for; until then the script stays on the alternate screen.
  session.type("\r");
  ASSERT_TRUE(session.waitForExit());
  EXPECT_FALSE(session.terminal().altScreen());
  EXPECT_TRUE(session.terminal().contains("MAIN"));
  EXPECT_FALSE(session.terminal().contains("ALT"));
}

// Needs no program: bytes are fed straight to the terminal, and the arrow prefix changes from
// escape bracket to escape O.
TEST(Harness, ArrowKeysFollowTheKeypadModeTheProgramSets) {
  VirtualTerminal terminal(25, 80);
  EXPECT_EQ(terminal.arrowKeyBytes(ArrowKey::Up), "\x1b[A");
  EXPECT_EQ(terminal.arrowKeyBytes(ArrowKey::Left), "\x1b[D");
  terminal.feed("\x1b[?1h");  // application cursor keys, as curses' keypad mode asks
  EXPECT_EQ(terminal.arrowKeyBytes(ArrowKey::Down), "\x1bOB");
  EXPECT_EQ(terminal.arrowKeyBytes(ArrowKey::Right), "\x1bOC");
}

// The script asks for the cursor position and the reply, escape [1;1R, is the 6 bytes that dd
// reads. Raw mode delivers them without a line end, and od spells the escape as 033, which makes
// the reply visible as plain text.
TEST(Harness, QueriesAreAnsweredOnlyWhenAsked) {
  SessionOptions options = shell(
      "stty raw -echo; printf '\\033[6n'; dd bs=1 count=6 2>/dev/null | od -An -c | tr -d ' '");
  options.answerQueries = true;
  TerminalSession session(options);
  ASSERT_TRUE(session.waitForExit());
  EXPECT_TRUE(session.terminal().contains("033[1;1R")) << session.dump();
}

}  // namespace
}  // namespace tesselor::e2e

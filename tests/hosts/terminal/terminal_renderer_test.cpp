// The renderer against libvterm: a model cell two terminal columns wide shows
// its character once and a blank after it; a terminal too small for the model
// shows the one-line notice, broken at blanks; and a resize draws the whole
// model afresh where it now sits. The renderer measures its terminal on its
// standard output, so that is a pseudo-terminal of the test's size while it runs.
#include "hosts/terminal/terminal_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/harness/virtual_terminal.h"

namespace tesselor::host {
namespace {

// A pseudo-terminal of a given size, put in place of standard output for the
// length of a render.
class MeasuredTerminal {
 public:
  MeasuredTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      throw std::runtime_error("no pseudo-terminal");
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("no pseudo-terminal slave");
  }
  ~MeasuredTerminal() {
    close(slave_);
    close(master_);
  }
  MeasuredTerminal(const MeasuredTerminal&) = delete;
  MeasuredTerminal& operator=(const MeasuredTerminal&) = delete;

  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  std::string render(TerminalRenderer& renderer, bool restart) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(slave_, STDOUT_FILENO);
    std::string out;
    renderer.render(restart, out);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return out;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

ControlStrings xterm256() {
  auto strings = ControlStrings::load("xterm-256color");
  if (!strings) throw std::runtime_error("no terminfo entry for xterm-256color");
  return *strings;
}

// Everything but the notice rows blank, in the terminal's own colours.
void expectOnly(const e2e::VirtualTerminal& terminal, const std::vector<std::string>& rows) {
  for (int row = 0; row < terminal.rows(); ++row) {
    const std::string want = row < static_cast<int>(rows.size()) ? rows[row] : "";
    EXPECT_EQ(terminal.rowText(row), want + std::string(terminal.columns() - want.size(), ' '))
        << "row " << row;
  }
}

struct WidthCase {
  const char* what;
  int modelWidth;
  std::string shown;             // the terminal's columns from the model's first
  std::vector<int> backgrounds;  // PC colours of those columns
};

TEST(TerminalRenderer, ADoubleWidthCellShowsItsCharacterOnceAndABlankAfterIt) {
  const ControlStrings strings = xterm256();
  const WidthCase cases[] = {
      {"40 columns, two terminal columns a cell", kNarrowWidth, "A   B ", {1, 1, 4, 4, 0, 0}},
      {"80 columns, one a cell", kWideWidth, "A B", {1, 4, 0}},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen screen(c.modelWidth);
    screen.locate(1, 1);
    screen.setColours(14, 1);
    screen.printText("A", false);
    screen.setColours(4, 0);  // a block: blanks on its colour
    screen.printText(std::string(1, kBlock), false);
    screen.setColours(15, 0);
    screen.printText("B", false);
    MeasuredTerminal pty;
    pty.resize(25, 80);
    TerminalRenderer renderer(screen, strings, ColourDepth::k256, true);
    e2e::VirtualTerminal terminal(25, 80);
    terminal.feed(pty.render(renderer, false));

    ASSERT_TRUE(renderer.fits());
    EXPECT_EQ(terminal.rowText(0).substr(0, c.shown.size()), c.shown);
    for (std::size_t column = 0; column < c.backgrounds.size(); ++column) {
      EXPECT_EQ(terminal.cell(0, static_cast<int>(column)).background, c.backgrounds[column])
          << "column " << column;
    }
    EXPECT_EQ(terminal.cell(0, 0).foreground, 14);
  }
}

struct SmallCase {
  const char* what;
  int modelWidth;
  int rows, columns;
  std::vector<std::string> notice;
};

TEST(TerminalRenderer, ATerminalTooSmallShowsOnlyTheNoticeBrokenAtBlanks) {
  const ControlStrings strings = xterm256();
  const SmallCase cases[] = {
      {"a row short", kNarrowWidth, 24, 80, {"Please enlarge the terminal to 40 x 25"}},
      {"a column short of the wide model",
       kWideWidth,
       25,
       79,
       {"Please enlarge the terminal to 80 x 25"}},
      {"narrower than the notice",
       kNarrowWidth,
       10,
       20,
       {"Please enlarge the", "terminal to 40 x 25"}},
  };
  for (const SmallCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen screen(c.modelWidth);
    screen.locate(1, 1);
    screen.printText("MODEL", false);
    MeasuredTerminal pty;
    pty.resize(c.rows, c.columns);
    TerminalRenderer renderer(screen, strings, ColourDepth::k256, true);
    e2e::VirtualTerminal terminal(c.rows, c.columns);
    terminal.feed(pty.render(renderer, false));
    EXPECT_FALSE(renderer.fits());
    expectOnly(terminal, c.notice);
  }
}

// Letters on the first, a middle and the last row of the 40-column model.
void drawMarks(TextScreen& screen) {
  for (int row : {1, 12, 25}) {
    screen.locate(row, 1);
    screen.printText("R" + std::to_string(row), false);
  }
}

void expectMarks(const e2e::VirtualTerminal& terminal, int top, int left) {
  for (int row : {1, 12, 25}) {
    const std::string mark = "R" + std::to_string(row);
    std::string shown;
    for (std::size_t i = 0; i < mark.size(); ++i) {
      shown += e2e::toUtf8(terminal.cell(top + row - 1, left + 2 * static_cast<int>(i)).character);
    }
    EXPECT_EQ(shown, mark) << "row " << row;
  }
}

TEST(TerminalRenderer, AResizeDrawsTheWholeModelAfreshWhereItNowSits) {
  const ControlStrings strings = xterm256();
  TextScreen screen(kNarrowWidth);
  drawMarks(screen);
  MeasuredTerminal pty;
  pty.resize(25, 80);
  TerminalRenderer renderer(screen, strings, ColourDepth::k256, true);
  e2e::VirtualTerminal terminal(25, 80);
  terminal.feed(pty.render(renderer, false));
  expectMarks(terminal, 0, 0);
  EXPECT_EQ(pty.render(renderer, false), "") << "an unchanged model writes nothing";

  // Larger: centred, and nothing left where it was.
  pty.resize(31, 100);
  terminal.resize(31, 100);
  terminal.feed(pty.render(renderer, true));
  expectMarks(terminal, 3, 10);
  EXPECT_EQ(terminal.rowText(0), std::string(100, ' '));

  // Too small, then large again: the model comes back whole, unchanged as it is.
  pty.resize(20, 100);
  terminal.resize(20, 100);
  terminal.feed(pty.render(renderer, true));
  expectOnly(terminal, {"Please enlarge the terminal to 40 x 25"});
  pty.resize(25, 80);
  terminal.resize(25, 80);
  terminal.feed(pty.render(renderer, true));
  expectMarks(terminal, 0, 0);
  EXPECT_TRUE(renderer.fits());
  EXPECT_EQ(terminal.rowText(0).substr(0, 6), "R 1   ");

  // Back from the shell, at the same size: whatever it left goes.
  terminal.feed("\x1b[H\x1b[2Jshell was here");
  terminal.feed(pty.render(renderer, true));
  expectMarks(terminal, 0, 0);
  EXPECT_EQ(terminal.rowText(0).substr(0, 6), "R 1   ");
}

// A width the terminal cannot show brings the notice without any resize, and
// the narrow model comes back whole, with no notice left over.
TEST(TerminalRenderer, AWidthTheTerminalCannotShowBringsTheNoticeAndBack) {
  const ControlStrings strings = xterm256();
  TextScreen screen(kNarrowWidth);
  drawMarks(screen);
  MeasuredTerminal pty;
  pty.resize(25, 60);
  TerminalRenderer renderer(screen, strings, ColourDepth::k256, true);
  e2e::VirtualTerminal terminal(25, 60);
  terminal.feed(pty.render(renderer, false));
  EXPECT_EQ(terminal.rowText(11).substr(10, 3), "R12");

  screen.setWidth(kWideWidth);
  terminal.feed(pty.render(renderer, false));
  EXPECT_FALSE(renderer.fits());
  expectOnly(terminal, {"Please enlarge the terminal to 80 x 25"});

  screen.setWidth(kNarrowWidth);
  drawMarks(screen);
  terminal.feed(pty.render(renderer, false));
  EXPECT_TRUE(renderer.fits());
  EXPECT_EQ(terminal.rowText(0), std::string(10, ' ') + "R1" + std::string(48, ' '));
  EXPECT_EQ(terminal.rowText(24).substr(10, 3), "R25");
}

}  // namespace
}  // namespace tesselor::host

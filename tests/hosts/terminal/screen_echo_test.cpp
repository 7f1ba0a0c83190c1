// The plain-text echo of the model's last screen.
#include "hosts/terminal/screen_echo.h"

#include <gtest/gtest.h>

#include <string>

namespace tesselor::host {
namespace {

void printAt(TextScreen& screen, int row, int column, const std::string& text) {
  screen.locate(row, column);
  screen.printText(text, false);
}

// The shell goes on from its own line: the message keeps its column, and the
// nine blank rows above it are not printed.
TEST(ScreenEcho, DataFileMessageIsItsOnlyLine) {
  TextScreen screen(80);
  screen.clearScreen();
  printAt(screen, 10, 5, "TESLR.DAT FILE NOT FOUND");
  EXPECT_EQ(screenEcho(screen), "    TESLR.DAT FILE NOT FOUND\n");
}

TEST(ScreenEcho, BlankScreenPrintsNothing) {
  TextScreen screen(40);
  screen.setColours(0, 3);
  screen.clearScreen();  // blanks on cyan are still blank
  EXPECT_EQ(screenEcho(screen), "");
}

TEST(ScreenEcho, BlocksBecomeBlanksAndTrailingBlanksGo) {
  TextScreen screen(40);
  const std::string block(1, kBlock);
  printAt(screen, 1, 1, "A" + block + "B" + block + block + "   ");
  printAt(screen, 3, 1, block + block + "x");
  printAt(screen, 5, 1, block + block + block);  // a row of blocks only: an empty line
  printAt(screen, 6, 40, "y");
  // Rows 4 and 5 (a row of blocks only) are one gap.
  EXPECT_EQ(screenEcho(screen), "A B\n\n  x\n\n" + std::string(39, ' ') + "y\n");
}

}  // namespace
}  // namespace tesselor::host

// The congratulations screen and its texts.
#include "game/congratulations.h"

#include <array>
#include <string>
#include <string_view>

#include "game/step.h"

namespace tesselor {

namespace {

constexpr int kBlack = 0;
constexpr int kGreen = 2;
constexpr int kCyan = 3;

constexpr int kFirstClearedRow = 2;
constexpr int kLastClearedRow = 25;
constexpr int kRowWidth = 40;
constexpr int kBoxWidth = 30;
constexpr int kBoxHeight = 16;
constexpr int kBoxTop = 6;
constexpr int kBoxLeft = 6;
constexpr int kTextColumn = 8;

struct MessageLine {
  int row;
  std::string_view text;
};
constexpr std::array<MessageLine, 6> kMessage{{
    {8, "CONGRATULATIONS!"},
    {11, "You have completed all 50 "},
    {12, "TESSELOR puzzles. Press any"},
    {13, "key to start over. You will"},
    {14, "continue to build on your"},
    {15, "total score."},
}};

// Written without line ends, so row 25 clears without scrolling.
void clearBelowStatusLine(TextScreen& screen) {
  screen.setColours(std::nullopt, kBlack);
  const std::string blanks(kRowWidth, ' ');
  for (int row = kFirstClearedRow; row <= kLastClearedRow; ++row) {
    screen.locate(row, 1);
    screen.printText(blanks, false);
  }
}

void drawBox(TextScreen& screen, int top, int left, int background) {
  screen.setColours(kBlack, background);
  const std::string blanks(kBoxWidth, ' ');
  for (int row = top; row < top + kBoxHeight; ++row) {
    screen.locate(row, left);
    screen.printText(blanks, true);
  }
}

}  // namespace

void showCongratulations(Console& console, GameState& state) {
  TextScreen& screen = console.screen;
  console.files.closeChannel(kQuiltSource);
  clearBelowStatusLine(screen);
  // The green box one row down and one column right shows as the cyan box's shadow.
  drawBox(screen, kBoxTop + 1, kBoxLeft + 1, kGreen);
  drawBox(screen, kBoxTop, kBoxLeft, kCyan);
  for (const MessageLine& line : kMessage) {
    screen.locate(line.row, kTextColumn);
    screen.printText(line.text, true);
  }
  console.keyboard.nextKey();
  clearBelowStatusLine(screen);
  state.quiltNumber = 0;
}

}  // namespace tesselor

// The congratulations screen and its texts.
#include "game/congratulations.h"

#include <array>
#include <string_view>

#include "console/colours.h"
#include "game/screen_shapes.h"

namespace tesselor {

namespace {

// Ends a finished series: the quilt source is closed, the message is drawn in its box, and the
// call blocks until a key comes. Afterwards the area is blank and the state is ready for quilt 1.
constexpr int kFirstClearedRow = 2;
constexpr int kLastClearedRow = 25;
constexpr Box kBox{6, 6, 30, 16};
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
  for (int row = kFirstClearedRow; row <= kLastClearedRow; ++row) {
    writeBlanks(screen, row, 1, kNarrowWidth);
  }
}

}  // namespace

void showCongratulations(Console& console, GameState& state) {
  TextScreen& screen = console.screen;
  // The flow goes on to OpenQuiltData, which opens the source again.
  console.files.closeChannel(kQuiltSource);
  clearBelowStatusLine(screen);
  drawShadowedBox(screen, kBox);
  for (const MessageLine& line : kMessage) {
    screen.locate(line.row, kTextColumn);
    screen.printText(line.text, true);
  }
  console.keyboard.nextKey();
  clearBelowStatusLine(screen);
  // loadNextQuilt adds 1 before it uses the number, so 0 gives quilt 1; left at 51, it would lead
  // straight back to this screen.
  state.quiltNumber = 0;
}

}  // namespace tesselor

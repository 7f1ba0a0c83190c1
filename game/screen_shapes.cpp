// The blanks, the frame and the shadowed box.
#include "game/screen_shapes.h"

#include <string>
#include <string_view>

#include "console/colours.h"

namespace tesselor {

namespace {

constexpr int kFrameColour = kLightGrey;
constexpr int kBoxColour = kCyan;
constexpr int kShadowColour = kGreen;

// Written without line ends, so a box that reaches row 25 never scrolls.
void drawFilledBox(TextScreen& screen, const Box& box, int background) {
  screen.setColours(kBlack, background);
  for (int row = box.top; row < box.top + box.height; ++row) {
    writeBlanks(screen, row, box.left, box.width);
  }
}

}  // namespace

// A move blanks three rows, so the blanks are not made afresh each time.
void writeBlanks(TextScreen& screen, int row, int column, int count) {
  static const std::string kRowOfBlanks(kWideWidth, ' ');
  screen.locate(row, column);
  const auto length = static_cast<std::size_t>(count);
  if (length <= kRowOfBlanks.size()) {
    screen.printText(std::string_view(kRowOfBlanks).substr(0, length), false);
  } else {
    screen.printText(std::string(length, ' '), false);
  }
}

void drawHollowFrame(TextScreen& screen, int top, int left, int side) {
  screen.setColours(std::nullopt, kFrameColour);
  const int bottom = top + side - 1;
  writeBlanks(screen, top, left, side);
  for (int row = top; row < bottom; ++row) {
    writeBlanks(screen, row, left, 1);
    writeBlanks(screen, row, left + side - 1, 1);
  }
  writeBlanks(screen, bottom, left, side);
}

void drawShadowedBox(TextScreen& screen, const Box& box) {
  drawFilledBox(screen, {box.top + 1, box.left + 1, box.width, box.height}, kShadowColour);
  drawFilledBox(screen, box, kBoxColour);
}

}  // namespace tesselor

// The shapes the game's screens are drawn with: a run of blanks, the hollow frame
// around a quilt, and the box with its shadow that the end screens stand in.
#pragma once

#include "console/text_screen.h"

namespace tesselor {

// `count` blanks from (row, column) in the current colours, with no line end.
void writeBlanks(TextScreen& screen, int row, int column, int count);

// A light grey square ring, `side` cells each way, with (top, left) its corner.
void drawHollowFrame(TextScreen& screen, int top, int left, int side);

struct Box {
  int top;
  int left;
  int width;
  int height;
};

// A cyan box over a green one a row down and a column right, which shows as the
// cyan box's shadow. Leaves the colours black on cyan for the box's text.
void drawShadowedBox(TextScreen& screen, const Box& box);

}  // namespace tesselor

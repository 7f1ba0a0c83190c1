// The cheapest control string that takes the terminal's cursor from one cell to
// another, among what the terminal offers: an absolute move, or a vertical step
// (line feeds, a row address, a counted move) followed by a horizontal one
// (backspaces, a carriage return, a column address, a counted move, or writing
// again the cells in between, when the caller can offer that).
#pragma once

#include <string>
#include <string_view>

#include "hosts/terminal/control_strings.h"

namespace tesselor::host {

struct CursorPlace {
  int row = 0;  // from 0
  int column = 0;
  bool operator==(const CursorPlace&) const = default;
};

// A motion's candidates before any rewriting is offered: the vertical step, the
// horizontal one and the absolute move ("" where none is needed or the
// terminal lacks them). Finding them takes some five control strings, so a
// caller that makes the same motions again may keep them.
struct MotionParts {
  std::string down, across, absolute;
};
MotionParts motionParts(const ControlStrings& strings, CursorPlace from, CursorPlace to);

// `rewrite`: the bytes that draw the cells of to.row from from.column up to
// to.column once more, unchanged; empty when that is not possible. A line feed
// must move straight down (the terminal's output modes see to that).
std::string cursorMotion(const MotionParts& parts, CursorPlace from, CursorPlace to,
                         std::string_view rewrite = {});

}  // namespace tesselor::host

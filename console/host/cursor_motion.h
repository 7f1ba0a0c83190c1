// The cheapest control string that takes the terminal's cursor from one cell to
// another, among what the terminal offers: an absolute move, or a vertical step
// (line feeds, a row address, a counted move) followed by a horizontal one
// (backspaces, a carriage return, a column address, a counted move, or writing
// again the cells in between, when the caller can offer that).
#pragma once

#include <string>
#include <string_view>

#include "console/host/control_strings.h"

namespace tesselor::host {

struct CursorPlace {
  int row = 0;  // from 0
  int column = 0;
};

// `rewrite`: the bytes that draw the cells of to.row from from.column up to
// to.column once more, unchanged; empty when that is not possible. A line feed
// must move straight down (the terminal's output modes see to that).
std::string cursorMotion(const ControlStrings& strings, CursorPlace from, CursorPlace to,
                         std::string_view rewrite = {});

}  // namespace tesselor::host

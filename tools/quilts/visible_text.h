// Text from a player's file or command line made safe to print on a terminal:
// a quilt file holding ESC ] 2 ; ... BEL must not retitle the window it is
// checked in.
#pragma once

#include <string>
#include <string_view>

namespace tesselor {

// Control characters (C0, DEL, and C1 written in UTF-8) and bytes that are not
// UTF-8 come out as \xHH, one per byte; printable UTF-8 comes out as it is.
std::string visibleText(std::string_view text);

}  // namespace tesselor

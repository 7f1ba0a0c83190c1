// The game's folder as a player would write it. The game keeps its files in the
// current directory (the launcher makes that the player's own game folder), and
// a line that tells the player where the quilt was saved names it.
#pragma once

#include <string>
#include <string_view>

namespace tesselor::host {

// The current directory with the home folder ($HOME) written "~"; empty when the
// current directory cannot be named (it has been removed).
std::string shownGameFolder();

// `path` with `home` written "~" when the path is the home folder or lies inside
// it. A home that is unset, relative or the root is left alone.
std::string withHomeAsTilde(std::string_view path, const char* home);

}  // namespace tesselor::host

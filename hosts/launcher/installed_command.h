// The installed command and the player's game folder. The game keeps its files
// in the current directory. Started as the installed command (`tesselor` in the
// folder of the installed commands, /usr/games or <prefix>/bin) it first goes to
// the player's game folder, $XDG_DATA_HOME/tesselor or ~/.local/share/tesselor,
// making it when it is missing; started under any other name (the game's own
// file in /usr/libexec/tesselor, a build tree's, the tests') it plays in the
// current directory, where players who keep folders of their own start it.
//
// Which it is, is read from the name it is started under: the installed command
// is the one whose folder holds the shipped files at the place the installation
// puts them, `shippedFromCommand` (../share/games/tesselor from /usr/games).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tesselor::host {

// The folder of the shipped files, when the program was started as the installed
// command; nothing otherwise. `startedAs` is the name the program was started
// under (a path, absolute or from the current directory).
std::optional<std::string> shippedFolderOfCommand(std::string_view startedAs,
                                                  std::string_view shippedFromCommand);

// The name the running program was started under, as the system was given it.
std::string nameStartedUnder();

// The player's game folder from $XDG_DATA_HOME and $HOME (null when unset): an
// XDG_DATA_HOME that is not absolute does not count. Nothing when neither gives one.
std::optional<std::string> gameFolderFor(const char* xdgDataHome, const char* home);

// Makes the game folder (and the folders above it) when missing and makes it the
// current directory. The line to print when it cannot; nothing when it could.
std::optional<std::string> enterGameFolder();

}  // namespace tesselor::host

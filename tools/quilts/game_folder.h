// The player's game folder, where the launcher runs the game and keeps its
// files: $XDG_DATA_HOME/tesselor when that is an absolute path, else
// $HOME/.local/share/tesselor.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tesselor {

// nullopt when neither variable gives a folder. Arguments: the variables' values.
std::optional<std::filesystem::path> gameFolder(const char* xdgDataHome, const char* home);

// The file the game opens for `name` in `folder`: the entry of that name in any
// case, as the game matches names, or the name itself when there is none.
std::filesystem::path gameFile(const std::filesystem::path& folder, const std::string& name);

}  // namespace tesselor

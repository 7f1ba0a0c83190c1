// Naming the game's folder for the player.
#include "hosts/terminal/game_folder.h"

#include <cstdlib>
#include <filesystem>

namespace tesselor::host {

// Gets the current directory through the error_code overload, so a failure comes back as an empty
// string instead of an exception. The path then goes with $HOME to withHomeAsTilde, which compares
// text only and resolves no links.
std::string shownGameFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return {};
  return withHomeAsTilde(folder.string(), std::getenv("HOME"));
}

std::string withHomeAsTilde(std::string_view path, const char* home) {
  if (home == nullptr) return std::string(path);
  std::string_view base = home;
  while (base.size() > 1 && base.ends_with('/')) base.remove_suffix(1);
  if (!base.starts_with('/') || base == "/" || !path.starts_with(base)) return std::string(path);
  // With home "/home/ann/" the base is "/home/ann", so "/home/ann/quilt" leaves "/quilt" and gives
  // "~/quilt".
  const std::string_view rest = path.substr(base.size());
  if (!rest.empty() && !rest.starts_with('/'))
    return std::string(path);  // /home/anna, not /home/ann
  return "~" + std::string(rest);
}

}  // namespace tesselor::host

// Finding the game folder and a file in it.
#include "tools/quilts/game_folder.h"

#include <algorithm>
#include <cctype>

namespace tesselor {
namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<std::filesystem::path> gameFolder(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is not valid and is ignored, as the launcher does.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::filesystem::path(xdgDataHome) / "tesselor";
  if (home && home[0] != '\0') return std::filesystem::path(home) / ".local/share/tesselor";
  return std::nullopt;
}

std::filesystem::path gameFile(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  if (std::filesystem::exists(folder / name, error)) return folder / name;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (sameIgnoringCase(entry.path().filename().string(), name)) return entry.path();
  return folder / name;
}

}  // namespace tesselor

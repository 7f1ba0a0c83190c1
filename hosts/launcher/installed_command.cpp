// Telling the installed command, and going to the player's game folder.
#include "hosts/launcher/installed_command.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tesselor::host {
namespace {

bool isFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p: each folder on the way that is missing, made in turn.
int makeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) break;
  }
  return isFolder(path) ? 0 : ENOTDIR;
}

}  // namespace

std::optional<std::string> shippedFolderOfCommand(std::string_view startedAs,
                                                  std::string_view shippedFromCommand) {
  const std::size_t slash = startedAs.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;  // not a path: no place to look
  const std::string shipped =
      std::string(startedAs.substr(0, slash + 1)) + std::string(shippedFromCommand);
  if (!isFolder(shipped)) return std::nullopt;
  // Absolute, as the game is about to leave the directory it was started in.
  char* absolute = realpath(shipped.c_str(), nullptr);
  if (absolute == nullptr) return std::nullopt;
  std::string folder = absolute;
  std::free(absolute);
  return folder;
}

std::string nameStartedUnder() {
  const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  return name ? name : "";
}

std::optional<std::string> gameFolderFor(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
    return std::string(xdgDataHome) + "/tesselor";
  if (home == nullptr || home[0] == '\0') return std::nullopt;
  return std::string(home) + "/.local/share/tesselor";
}

std::optional<std::string> enterGameFolder() {
  const auto folder = gameFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!folder) return "tesselor: HOME is not set, so there is no game folder";
  const int error = makeFolders(*folder);
  if (error != 0 || chdir(folder->c_str()) != 0) {
    return "tesselor: cannot use the game folder " + *folder + ": " +
           std::strerror(error != 0 ? error : errno);
  }
  return std::nullopt;
}

}  // namespace tesselor::host

// Where the test build put the game and its quilt data, and the session options
// that start the game the way a player would: in a directory of its own that
// holds TESLR.DAT.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "terminal_session.h"

namespace tesselor::e2e {

inline std::filesystem::path gameProgram() {
  return TESSELOR_GAME_PATH;
}

// The launcher of the build tree, which plays in the player's game folder.
inline std::filesystem::path launcherProgram() {
  return TESSELOR_LAUNCHER_PATH;
}

inline std::filesystem::path builtQuiltData() {
  return std::filesystem::path(TESSELOR_DATA_DIR) / "TESLR.DAT";
}

inline std::optional<std::filesystem::path> fakeTimeLibrary() {
  const std::string library = TESSELOR_FAKETIME_LIBRARY;
  if (library.empty() || !std::filesystem::exists(library)) return std::nullopt;
  return library;
}

// The game with the built TESLR.DAT beside it (when the build has made it).
inline SessionOptions gameOptions(bool withQuiltData = true) {
  SessionOptions options;
  options.program = gameProgram();
  if (withQuiltData && std::filesystem::exists(builtQuiltData()))
    options.copyFiles.push_back(builtQuiltData());
  return options;
}

}  // namespace tesselor::e2e

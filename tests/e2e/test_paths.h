// Where the test build put the game and its quilt data, and the session options
// that start the game the way a player would: in a directory of its own that
// holds TESLR.DAT.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/harness/terminal_session.h"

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

// The options with the game's clocks under libfaketime (when it is installed),
// as FAKETIME gives them: "@2026-01-01 12:00:00" to start at that time, "+0 x10"
// to run ten times as fast. Both clocks are faked alike: libfaketime turns the
// pauses' absolute monotonic deadlines into nothing when only the wall clock is
// faked, or frozen.
inline SessionOptions underFakeTime(SessionOptions options, const std::string& fakeTime) {
  const auto library = fakeTimeLibrary();
  if (!library) return options;
  const char* asan = getenv("ASAN_OPTIONS");
  options.environment.insert(
      options.environment.end(),
      {{"LD_PRELOAD", library->string()},
       {"FAKETIME", fakeTime},
       {"FAKETIME_DONT_FAKE_MONOTONIC", "0"},
       {"TZ", "UTC"},
       {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0"}});
  return options;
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

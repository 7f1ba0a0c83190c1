// The game's own arguments beside the standard ones: the aids turned on and off
// (remembered in TESLR.CFG until changed) and --records, which prints the
// records instead of playing.
#pragma once

#include <optional>
#include <span>

#include "files/aid_options.h"

namespace tesselor {

struct GameArguments {
  std::optional<bool> hints;  // --hints / --no-hints; the last one given counts
  std::optional<bool> marks;  // --marks / --no-marks
  bool records = false;       // --records
  bool changesOptions() const { return hints.has_value() || marks.has_value(); }
};

// nullopt when any argument is not one of these: the caller answers the standard
// options or refuses the line.
std::optional<GameArguments> parseGameArguments(std::span<char* const> arguments);

// The options as they were, with what the arguments change.
AidOptions withArguments(AidOptions options, const GameArguments& arguments);

}  // namespace tesselor

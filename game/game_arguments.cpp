// Reading the game's own arguments.
#include "game/game_arguments.h"

#include <string_view>

namespace tesselor {

// Turns the command line into optional settings and lays those over the existing options. Repeated
// flags overwrite one another; a single unknown argument rejects the whole line, even after valid
// ones.
std::optional<GameArguments> parseGameArguments(std::span<char* const> arguments) {
  GameArguments parsed;
  for (const char* argument : arguments) {
    const std::string_view text = argument;
    if (text == "--hints" || text == "--no-hints") {
      parsed.hints = text == "--hints";
    } else if (text == "--marks" || text == "--no-marks") {
      parsed.marks = text == "--marks";
    } else if (text == "--records") {
      parsed.records = true;
    } else {
      return std::nullopt;
    }
  }
  return parsed;
}

AidOptions withArguments(AidOptions options, const GameArguments& arguments) {
  // Tests presence, not value: --no-hints holds false and still has to replace true.
  if (arguments.hints) options.hints = *arguments.hints;
  if (arguments.marks) options.marks = *arguments.marks;
  return options;
}

}  // namespace tesselor

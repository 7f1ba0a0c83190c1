// AidOptions: the player's aids, kept in TESLR.CFG until changed. Two readable
// CR LF lines, each a number (1 on, 0 off) and a few words that say what it is.
// A file that is missing or cannot be read turns every aid off; it never stops the
// game.
#pragma once

#include <string_view>

#include "console/file_channels.h"

namespace tesselor {

inline constexpr std::string_view kOptionsName = "TESLR.CFG";

struct AidOptions {
  bool hints = false;  // H in play shows the next move
  bool marks = false;  // each colour carries a mark that tells it without its hue
  bool operator==(const AidOptions&) const = default;
};

// Reads TESLR.CFG on the given channel, which must be free; closes it again.
AidOptions readAidOptions(FileChannels& files, int channel);

// Writes TESLR.CFG as the save is written: a draft put in place once complete.
// A RuntimeFailure goes on to the caller, with the old file as it was.
void writeAidOptions(FileChannels& files, int channel, const AidOptions& options);

}  // namespace tesselor

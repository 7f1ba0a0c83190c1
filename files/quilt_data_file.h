// QuiltDataFile: TESLR.DAT, the read-only source of the 50 quilts, one quilt a line
// (its points, then its 144 colours row by row), read on the quilt source channel.
#pragma once

#include <functional>
#include <string_view>

#include "console/file_channels.h"
#include "rules/game_state.h"

namespace tesselor {

inline constexpr std::string_view kQuiltDataName = "TESLR.DAT";

// Told of each target cell the moment it has been read, so the quilt builds up on
// screen as it is read.
using TargetCellRead = std::function<void(int row, int column, int colour)>;

class QuiltDataFile {
 public:
  // Read on the quilt source channel, or on another one to read ahead beside it.
  explicit QuiltDataFile(FileChannels& files, int channel = kQuiltSource)
      : files_(files), channel_(channel) {}

  // Opens the file on its channel, at its first line; failure 53 when it is missing.
  void open();
  // The first number of a quilt's line. Failure 62 when the data has ended.
  float readPoints();
  // The 144 colours that follow, row 1 to 12, column 1 to 12.
  void readTarget(ColourGrid& target, const TargetCellRead& cellRead);
  // After a resumed quilt: passes over the lines of the quilts played, its own
  // the last of them, unparsed.
  void skipPlayedQuilts(int playedQuilts);

 private:
  FileChannels& files_;
  int channel_;
};

}  // namespace tesselor

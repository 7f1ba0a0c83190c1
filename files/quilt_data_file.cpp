// Reading quilts from TESLR.DAT.
#include "files/quilt_data_file.h"

namespace tesselor {

void QuiltDataFile::open() {
  files_.openForInput(kQuiltDataName, channel_);
}

float QuiltDataFile::readPoints() {
  return files_.readNumber(channel_);
}

void QuiltDataFile::readTarget(ColourGrid& target, const TargetCellRead& cellRead) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      int colour = wholeNumber(files_.readNumber(channel_));
      target.at(row, column) = colour;
      cellRead(row, column, colour);
    }
  }
}

void QuiltDataFile::skipPlayedQuilts(int playedQuilts) {
  // Counted in lines, not numbers: the played quilts are never parsed.
  for (int line = 1; line <= playedQuilts; ++line) files_.skipLine(channel_);
}

}  // namespace tesselor

// Writing TESLR.DAT.
#include "tools/quilts/data_file_layout.h"

namespace tesselor {

// Builds the whole text in memory, quilts in the order given; each colour brings its own leading
// blank, so no line ends in one.
std::string formatDataFile(const std::vector<QuiltLine>& quilts) {
  std::string text;
  for (const QuiltLine& quilt : quilts) {
    text += std::to_string(quilt.points);
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column)
        text += ' ' + std::to_string(quilt.colours.at(row, column));
    text += "\r\n";
  }
  return text;
}

}  // namespace tesselor

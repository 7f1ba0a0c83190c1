// The readable quilt source (data/quilts.txt): each quilt as a "quilt N Name"
// line, a "points P" line and 12 rows of 12 colour letters. Lower case letters are
// the dark colours 0-7, upper case the bright 8-15 of the same letter:
//   k K  black, dark grey        r R  red, light red
//   b B  blue, light blue        m M  magenta, light magenta
//   g G  green, light green      y Y  brown, yellow
//   c C  cyan, light cyan        w W  light grey, white
// Blank lines and lines starting with '#' are ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/quilts/data_file_layout.h"

namespace tesselor {

struct QuiltDesign {
  int number = 0;
  std::string name;
  int line = 0;  // of the quilt's name line in the source
  QuiltLine quilt;
};

struct QuiltSource {
  std::vector<QuiltDesign> designs;
  std::vector<std::string> errors;  // each "line N: what is wrong"
};

// Reads the whole source and reports every bad quilt: wrong size, unknown letter,
// points outside 0-999, numbers out of order, a quilt that some mixes make
// unsolvable, and a source without exactly 50 quilts.
QuiltSource parseQuiltSource(std::string_view text);

std::optional<int> colourOfLetter(char letter);
char letterOfColour(int colour);  // colour 0-15

}  // namespace tesselor

// Checking a quilt data file the way the game will read it, for players who make
// their own quilts: every problem with its line and its number's position.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/quilts/data_file_layout.h"

namespace tesselor {

struct DataFileFinding {
  enum class Kind { Problem, Note };
  Kind kind = Kind::Problem;
  int line = 0;    // 0: the file as a whole
  int number = 0;  // position on the line, 1-145; 0: the line as a whole
  std::string message;
  bool operator==(const DataFileFinding&) const = default;
};

// Problems make the game misread or misplay the file; notes tell of what it
// never reads. Findings come in line order.
std::vector<DataFileFinding> checkDataFile(std::string_view content);

// One quilt line, as the game reads a line of the file (a CR LF at its end is
// allowed): the quilt when the game can play it from every mix, else the problems.
struct QuiltLineReading {
  std::optional<QuiltLine> quilt;
  std::vector<DataFileFinding> problems;
};
QuiltLineReading readQuiltLine(std::string_view line);

bool hasProblems(const std::vector<DataFileFinding>& findings);

// "line 3, number 17: ..." or "note: ...".
std::string describeFinding(const DataFileFinding& finding);

// "FILE:3:17: ...", "FILE:3: note: ...", "FILE: ...": the form editors jump to.
// Messages never hold raw control characters; neither does the file name here.
std::string findingForEditors(std::string_view file, const DataFileFinding& finding);

}  // namespace tesselor

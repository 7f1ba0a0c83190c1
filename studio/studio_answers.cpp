// The answers, each a thin turn of the tools' own functions into JSON.
#include "studio/studio_answers.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "studio/json_text.h"
#include "tools/quilts/data_file_check.h"
#include "tools/quilts/patch_rules.h"
#include "tools/quilts/picture_quilt.h"
#include "tools/quilts/quilt_link.h"
#include "tools/quilts/quilt_report.h"

namespace tesselor::studio {
namespace {

// linkAnswer gives this when the link itself reads well but the quilt in it fails unsafeSpare.
constexpr const char* kUnplayableLink =
    "this link's quilt cannot be played: some mixes of it could never be finished";
constexpr const char* kUnplayableShare =
    "this quilt cannot be shared yet: the game cannot play it from every mix";

// The key refusal tells the page that the question was turned down; the sentence is escaped here,
// so callers pass it as plain text.
std::string refusal(std::string_view sentence) {
  return "{\"refusal\":" + jsonString(sentence) + "}";
}

// Gives the two members without braces, so that linkAnswer can add the name after them and
// importAnswer can close the object at once.
std::string quiltJson(const QuiltLine& quilt) {
  return "\"points\":" + std::to_string(quilt.points) +
         ",\"colours\":" + jsonColours(quilt.colours);
}

// Cuts at LF, CR or CR LF. The views point into the caller's text, which has to outlive them. An
// empty line in between is kept, but a final line end adds none: "1\r\n\r\n2\n" gives "1", "" and
// "2".
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  return lines;
}

// The 145 numbers of a line in range, even when some mixes of it cannot be
// finished: the quilt maker mends that in the studio.
std::optional<QuiltLine> editableQuilt(std::string_view line) {
  // Commas and blanks both part the numbers, so a doubled comma leaves no empty item.
  std::string numbers(line);
  for (char& c : numbers)
    if (c == ',') c = ' ';
  std::istringstream in(numbers);
  std::vector<int> values;
  // The limit lets one number too many in, so a line of 146 or more stops at 146 values and fails
  // the count below.
  for (std::string item; in >> item && values.size() <= kNumbersPerQuilt;) {
    // At most three digits and nothing else hold each value to 0 to 999, so stoi cannot throw and
    // the colours need no check for negatives.
    if (item.find_first_not_of("0123456789") != std::string::npos || item.size() > 3)
      return std::nullopt;
    values.push_back(std::stoi(item));
  }
  if (values.size() != kNumbersPerQuilt) return std::nullopt;
  QuiltLine quilt{values[0], {}};
  // Value 0 is the points, so cell 13 takes value 14 and lands at row 2, column 2.
  for (int cell = 0; cell < kGridSize * kGridSize; ++cell) {
    if (values[cell + 1] >= kColourCount) return std::nullopt;
    quilt.colours.at(cell / kGridSize + 1, cell % kGridSize + 1) = values[cell + 1];
  }
  return quilt;
}

}  // namespace

std::string reportAnswer(std::string_view line) {
  QuiltReport report = reportQuiltLine(line);
  return std::string("{\"playable\":") + (report.playable ? "true" : "false") +
         ",\"problems\":" + jsonStrings(report.problems) +
         ",\"measures\":" + jsonStrings(report.measures) + "}";
}

std::string shareAnswer(std::string_view line, std::string_view name) {
  // The name is judged before the line, so when both are at fault the answer speaks of the name.
  if (auto problem = nameProblem(name); !problem.empty()) return refusal(problem);
  QuiltLineReading reading = readQuiltLine(line);
  if (!reading.quilt) return refusal(kUnplayableShare);
  return "{\"packed\":" + jsonString(packQuiltLink({*reading.quilt, std::string(name)})) + "}";
}

std::string linkAnswer(std::string_view link) {
  LinkReading reading = readQuiltLink(link);
  if (!reading.shared) return refusal(reading.refusal);
  if (unsafeSpare(reading.shared->quilt.colours)) return refusal(kUnplayableLink);
  return "{" + quiltJson(reading.shared->quilt) + ",\"name\":" + jsonString(reading.shared->name) +
         "}";
}

std::string pictureAnswer(const std::uint8_t* rgba, int width, int height) {
  if (width <= 0 || height <= 0) return refusal("the picture has no pixels");
  // The caller's buffer must hold four bytes for each pixel. The cast comes before the product,
  // which as an int could overflow.
  RgbaPicture picture{width, height, {rgba, rgba + static_cast<std::size_t>(width) * height * 4}};
  ColourGrid quilt = quiltFromPicture(picture);
  return "{\"colours\":" + jsonColours(quilt) +
         ",\"points\":" + std::to_string(suggestedPoints(quilt)) + "}";
}

std::string dataFileAnswer(std::string_view lines) {
  std::vector<QuiltLine> quilts;
  std::vector<std::string> problems;
  int number = 0;
  for (std::string_view line : splitLines(lines)) {
    // A line that gives no quilt still counts, so a problem names the line's place in the text as
    // sent.
    ++number;
    QuiltLineReading reading = readQuiltLine(line);
    if (reading.quilt) quilts.push_back(*reading.quilt);
    for (const DataFileFinding& finding : reading.problems)
      problems.push_back("quilt " + std::to_string(number) + ": " + finding.message);
  }
  std::string file = formatDataFile(quilts);
  // The written file is checked once no line has a problem of its own. Findings of another kind
  // are dropped, since any entry in problems holds the file back below.
  if (problems.empty())
    for (const DataFileFinding& finding : checkDataFile(file))
      if (finding.kind == DataFileFinding::Kind::Problem)
        problems.push_back(describeFinding(finding));
  return "{\"file\":" + jsonString(problems.empty() ? file : "") +
         ",\"problems\":" + jsonStrings(problems) + "}";
}

std::string importAnswer(std::string_view file) {
  std::vector<std::string> findings;
  for (const DataFileFinding& finding : checkDataFile(file))
    findings.push_back(describeFinding(finding));
  std::string quilts = "[";
  std::vector<std::string_view> lines = splitLines(file);
  // Each line gives one entry, null where its numbers do not fit, so an entry's index is its
  // line's index. Lines past kQuiltCount get no entry, and a shorter file gives a shorter list.
  for (std::size_t at = 0; at < lines.size() && at < static_cast<std::size_t>(kQuiltCount); ++at) {
    auto quilt = editableQuilt(lines[at]);
    quilts += (at > 0 ? "," : "") + (quilt ? "{" + quiltJson(*quilt) + "}" : std::string("null"));
  }
  return "{\"findings\":" + jsonStrings(findings) + ",\"quilts\":" + quilts + "]}";
}

}  // namespace tesselor::studio

// The sentences. The grade follows the kinds of patch, as the series is made:
// two to four kinds for the first quilts, 25 and more for the hardest.
#include "tools/quilts/quilt_report.h"

#include "tools/quilts/data_file_check.h"
#include "tools/quilts/quilt_measures.h"

namespace tesselor {
namespace {

constexpr const char* kPlayable = "the game can play this quilt from every mix";
constexpr const char* kNoLoneKinds =
    "every kind of patch appears at least twice: the spare can always end in more than one place";
constexpr const char* kLoneSpare = "the spare is one of a kind: it can only end in one place";

std::string grade(int kinds) {
  if (kinds <= 4) return "an easy quilt";
  if (kinds <= 12) return "a middling quilt";
  if (kinds <= 24) return "a harder quilt";
  return "a hard quilt";
}

// Written as a data-file line, so that the checker's own rules judge it.
std::string asLine(const QuiltLine& quilt) {
  std::string line = formatDataFile({quilt});
  return line.substr(0, line.size() - 2);
}

}  // namespace

std::string describePatchKinds(int kinds) {
  return std::to_string(kinds) + (kinds == 1 ? " kind" : " kinds") + " of patch: " + grade(kinds);
}

QuiltReport reportQuiltLine(std::string_view line) {
  QuiltReport report;
  QuiltLineReading reading = readQuiltLine(line);
  for (const DataFileFinding& finding : reading.problems)
    if (finding.kind == DataFileFinding::Kind::Problem) report.problems.push_back(finding.message);
  if (!reading.quilt) return report;
  report.playable = true;
  report.measures.push_back(kPlayable);
  QuiltMeasures measures = measureQuilt(reading.quilt->colours);
  report.measures.push_back(describePatchKinds(measures.patchKinds));
  if (measures.loneKinds == 0)
    report.measures.push_back(kNoLoneKinds);
  else
    report.measures.push_back("in about " + std::to_string(measures.loneKinds) +
                              (measures.loneKinds == 1 ? " mix" : " mixes") + " of 36, " +
                              kLoneSpare);
  report.measures.push_back("a mix takes at least " + std::to_string(measures.lowerBoundMoves) +
                            " moves on average (a lower bound over " +
                            std::to_string(kMeasuredMixes) + " mixes)");
  return report;
}

QuiltReport reportQuilt(const QuiltLine& quilt) {
  return reportQuiltLine(asLine(quilt));
}

}  // namespace tesselor

// The sentences. The grade follows the kinds of patch, as the series is made:
// two to four kinds for the first quilts, 25 and more for the hardest.
#include "tools/quilts/quilt_report.h"

#include <algorithm>

#include "tools/quilts/data_file_check.h"
#include "tools/quilts/patch_rules.h"
#include "tools/quilts/series_measures.h"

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

// The patches that appear once in the quilt: a spare like one of them has one
// place to end in.
int lonePatches(const ColourGrid& quilt) {
  int lone = 0;
  for (int row = 1; row < kGridSize; row += 2)
    for (int column = 1; column < kGridSize; column += 2)
      if (sparePlaces(quilt, readPatch(quilt, {row, column})) == 1) ++lone;
  return lone;
}

// The median lower bound of the first board over the measured play-throughs:
// the quilt is played as quilt 1.
int medianLowerBound(const ColourGrid& quilt) {
  std::vector<int> bounds;
  for (float clock : measuredStartClocks())
    bounds.push_back(lowerBoundMoves(quilt, playThroughDeals({quilt}, clock).front()));
  return spreadOf(bounds).median;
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
  const ColourGrid& colours = reading.quilt->colours;
  report.measures.push_back(describePatchKinds(countPatchKinds(colours)));
  const int lone = lonePatches(colours);
  if (lone == 0)
    report.measures.push_back(kNoLoneKinds);
  else
    report.measures.push_back("in about " + std::to_string(lone) + (lone == 1 ? " mix" : " mixes") +
                              " of 36, " + kLoneSpare);
  report.measures.push_back("a mix takes at least " + std::to_string(medianLowerBound(colours)) +
                            " moves (the median lower bound over " +
                            std::to_string(kMeasuredPlayThroughs) + " play-throughs)");
  return report;
}

int suggestedPoints(const ColourGrid& quilt) {
  constexpr int kPointsPerKind = 10;
  return std::min(kMaxPoints, kPointsPerKind * countPatchKinds(quilt));
}

QuiltReport reportQuilt(const QuiltLine& quilt) {
  return reportQuiltLine(asLine(quilt));
}

}  // namespace tesselor

// tesselor-quiltc: compiles the readable quilt source into the game's TESLR.DAT,
// refusing a source with any bad quilt. --summary lists, for whoever designs the
// series, each quilt's points and how hard it plays over the measured mixes: kinds
// of patch, the fewest places a spare may end, the lower bound of moves and the
// solver's solution length (median and range).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/quilts/data_file_check.h"
#include "tools/quilts/patch_rules.h"
#include "tools/quilts/quilt_source.h"
#include "tools/quilts/series_measures.h"

namespace {

constexpr const char* kUsage = "usage: tesselor-quiltc [--summary] SOURCE OUTPUT\n";

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return true;
}

void printSummary(const std::vector<tesselor::QuiltDesign>& designs) {
  std::vector<tesselor::ColourGrid> quilts;
  for (const auto& design : designs) quilts.push_back(design.quilt.colours);
  const auto measures = tesselor::measureSeries(quilts);
  std::printf("%d mixes per quilt, dealt as in a play-through from quilt 1\n",
              tesselor::kMeasuredPlayThroughs);
  std::printf("%-32s %6s %5s %6s %16s %16s\n", "quilt", "points", "kinds", "spare", "lower bound",
              "solver");
  int total = 0;
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const auto& design = designs[i];
    const auto& measured = measures[i];
    total += design.quilt.points;
    std::printf("%2d %-29s %6d %5d %6d %4d (%3d-%3d) %4d (%3d-%3d)\n", design.number,
                design.name.c_str(), design.quilt.points, measured.kinds,
                measured.fewestSparePlaces, measured.lowerBound.median, measured.lowerBound.least,
                measured.lowerBound.most, measured.solverMoves.median, measured.solverMoves.least,
                measured.solverMoves.most);
  }
  std::printf("total points %d\n", total);
  std::printf(
      "spare: the fewest places a spare may end; lower bound and solver: median "
      "(least-most) moves\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool summary = !args.empty() && args.front() == "--summary";
  if (summary) args.erase(args.begin());
  if (args.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& sourcePath = args[0];
  const std::string& outputPath = args[1];
  std::string text;
  if (!readFile(sourcePath, text)) {
    std::cerr << "tesselor-quiltc: cannot read " << sourcePath << "\n";
    return 2;
  }
  tesselor::QuiltSource source = tesselor::parseQuiltSource(text);
  for (const std::string& error : source.errors) std::cerr << sourcePath << ": " << error << "\n";
  if (!source.errors.empty()) {
    std::cerr << "tesselor-quiltc: " << source.errors.size() << " error(s); " << outputPath
              << " not written\n";
    return 1;
  }

  std::vector<tesselor::QuiltLine> quilts;
  for (const auto& design : source.designs) quilts.push_back(design.quilt);
  std::string data = tesselor::formatDataFile(quilts);
  // The checker players use must pass what we ship; anything else is a bug here.
  auto findings = tesselor::checkDataFile(data);
  if (!findings.empty()) {
    for (const auto& finding : findings)
      std::cerr << outputPath << ": " << tesselor::describeFinding(finding) << "\n";
    return 1;
  }
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  out << data;
  out.close();
  if (!out) {
    std::cerr << "tesselor-quiltc: cannot write " << outputPath << "\n";
    std::remove(outputPath.c_str());
    return 2;
  }
  if (summary) printSummary(source.designs);
  return 0;
}

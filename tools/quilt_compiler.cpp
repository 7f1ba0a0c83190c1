// tesselor-quiltc: compiles the readable quilt source into the game's TESLR.DAT,
// refusing a source with any bad quilt. --summary lists each quilt's patch kinds
// and points, for whoever designs the series.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/quilts/data_file_check.h"
#include "tools/quilts/patch_rules.h"
#include "tools/quilts/quilt_source.h"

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
  int total = 0;
  for (const auto& design : designs) {
    int kinds = tesselor::countPatchKinds(design.quilt.colours);
    total += design.quilt.points;
    std::printf("%2d  %-28s kinds %2d  points %3d\n", design.number, design.name.c_str(), kinds,
                design.quilt.points);
  }
  std::printf("total points %d\n", total);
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

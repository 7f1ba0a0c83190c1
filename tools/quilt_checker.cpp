// tesselor-quilts: checks a quilt data file (TESLR.DAT unless a path is given) for
// everything that would make the game misread it or leave a quilt unfinishable.
// Exit status 0 only for a good file, 1 for a file with problems, 2 when the file
// cannot be read.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/quilts/data_file_check.h"
#include "tools/quilts/data_file_layout.h"

namespace {

constexpr const char* kDefaultFile = "TESLR.DAT";
constexpr const char* kUsage = "usage: tesselor-quilts [FILE]   (FILE defaults to TESLR.DAT)\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 ||
      (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::cerr << kUsage;
    return 2;
  }
  std::string path = argc == 2 ? argv[1] : kDefaultFile;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "tesselor-quilts: cannot open " << path << "\n";
    return 2;
  }
  std::ostringstream content;
  content << in.rdbuf();

  auto findings = tesselor::checkDataFile(content.str());
  int problems = 0;
  for (const auto& finding : findings) {
    std::cout << path << ": " << tesselor::describeFinding(finding) << "\n";
    if (finding.kind == tesselor::DataFileFinding::Kind::Problem) ++problems;
  }
  if (problems > 0) {
    std::cout << path << ": " << problems
              << " problem(s); the game cannot play this file as it is\n";
    return 1;
  }
  std::cout << path << ": good, " << tesselor::kQuiltCount << " quilts the game can play\n";
  return 0;
}

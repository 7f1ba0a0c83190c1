// Inputs the fuzz targets found faults with in the quilt checker, kept so the
// faults stay fixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/quilts/data_file_check.h"

namespace tesselor {
namespace {

// A player's file may hold anything; one absurdly long number must get a finding,
// not take the checker down. It runs in a child process, so a crash fails this
// test instead of ending the whole test program.
TEST(QuiltCheckerFuzzRegression, AVeryLongNumberIsReportedNotACrash) {
  const std::vector<std::string> items = {
      std::string(200000, '1') + ".5",       // a decimal with a fraction
      std::string(200000, '7'),              // a whole number far out of range
      "1" + std::string(200000, '0') + "E",  // a number with a broken exponent
  };
  for (const std::string& item : items) {
    SCOPED_TRACE(item.substr(item.size() - 3));
    const std::string file = item + " 1 2\r\n";
    EXPECT_EXIT(
        {
          const std::vector<DataFileFinding> findings = checkDataFile(file);
          const bool first =
              !findings.empty() && findings.front().line == 1 && findings.front().number == 1;
          std::exit(hasProblems(findings) && first ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// A line ended by CR alone was reported after all the later lines' findings.
TEST(QuiltCheckerFuzzRegression, FindingsComeInLineOrder) {
  const std::string file = "10 1 2\r" + std::string("\r\n") + "20 3\r\n" + "30,,4\r\n";
  int lastLine = 0;
  for (const DataFileFinding& finding : checkDataFile(file)) {
    if (finding.line == 0) continue;  // the file as a whole
    EXPECT_GE(finding.line, lastLine) << describeFinding(finding);
    lastLine = finding.line;
  }
  EXPECT_EQ(lastLine, 4);
}

}  // namespace
}  // namespace tesselor

// TESLR.CFG: the aids round trip in readable lines; a missing or spoilt file
// turns them off and never fails.
#include "files/aid_options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/memory_file_host.h"

namespace tesselor {
namespace {

// Puts text under TESLR.CFG in an in-memory host, by writeAidOptions or by hand, and checks what
// readAidOptions makes of it. Each case builds its own MemoryFileHost and FileChannels, so no file
// or open channel carries over. Where openCount is checked, 0 means the channel was closed again.
constexpr int kChannel = 2;

TEST(AidOptionsFile, EveryChoiceReadsBackAsWritten) {
  for (bool hints : {false, true}) {
    for (bool marks : {false, true}) {
      MemoryFileHost host;
      FileChannels files(host);
      writeAidOptions(files, kChannel, {hints, marks});
      // The extra parentheses keep the comma inside the braces from splitting the macro's
      // arguments.
      EXPECT_EQ(readAidOptions(files, kChannel), (AidOptions{hints, marks}));
      EXPECT_EQ(host.files.size(), 1u);
      EXPECT_EQ(host.openCount(), 0);
    }
  }
}

TEST(AidOptionsFile, IsTwoLinesThatSayWhatTheyAre) {
  MemoryFileHost host;
  FileChannels files(host);
  writeAidOptions(files, kChannel, {true, false});
  EXPECT_EQ(host.files.at("TESLR.CFG"),
            " 1 hints: 1 on, 0 off (tesselor --hints, --no-hints)\r\n"
            " 0 marks: 1 on, 0 off (tesselor --marks, --no-marks)\r\n");
}

TEST(AidOptionsFile, MissingOrSpoiltTurnsTheAidsOff) {
  // Only a plain 1 turns an aid on: 2 and 1.5 both read as off. A file that ends after its first
  // line leaves marks off without failing.
  const std::map<std::string, std::string> cases{
      {"empty", ""},
      {"words", "hints on\r\nmarks on\r\n"},
      {"not 1", " 2 hints\r\n 1.5 marks\r\n"},
      {"cut after hints", " 0 hints\r\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    MemoryFileHost host;
    host.files["TESLR.CFG"] = text;
    FileChannels files(host);
    EXPECT_EQ(readAidOptions(files, kChannel), AidOptions{});
    EXPECT_EQ(host.openCount(), 0);
  }
  MemoryFileHost none;
  FileChannels files(none);
  EXPECT_EQ(readAidOptions(files, kChannel), AidOptions{});
  // Only what is spoilt is off: a good first line stands.
  MemoryFileHost half;
  half.files["TESLR.CFG"] = " 1 hints\r\n";
  FileChannels halfFiles(half);
  EXPECT_EQ(readAidOptions(halfFiles, kChannel), (AidOptions{true, false}));
}

}  // namespace
}  // namespace tesselor

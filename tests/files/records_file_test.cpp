// TESLR.REC: the records round trip, bests kept over finishes, a damaged file
// read as none and set aside at the next write, a write that fails without harm,
// and the save never touched by any of it.
#include "files/records_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "console/failure.h"
#include "tests/support/failure_code.h"
#include "tests/support/memory_file_host.h"

namespace tesselor {
namespace {

using tesselor::testing::failureCode;

// Takes one sample set of records through writeRecords and readRecords on in-memory hosts and
// checks the totals, the text and the files left behind. The sample's written text also serves as
// the sound original from which most damaged files are made. Where a save is planted beside the
// records, it must come back byte for byte.
constexpr int kChannel = 2;
const std::string kSave = "a save the records must never touch\r\n";

// Quilt 1 is finished twice with mixed results, fewer moves the second time but less time the
// first, so its two bests come from different finishes. Quilt 50 is the last one, and quilt 7 is
// in play without a finish.
Records someRecords() {
  Records records;
  records.addFinish(1, {120, 300, 2});
  records.addFinish(1, {90, 410, 0});
  records.addFinish(50, {400, 1800, 12});
  records.inPlayQuilt = 7;
  records.inPlay = {33, 75, 1};
  return records;
}

// Writes on a fresh host, so the text depends on the records alone and can be compared with a file
// written elsewhere.
std::string writtenText(const Records& records) {
  MemoryFileHost host;
  FileChannels files(host);
  writeRecords(files, kChannel, records, false);
  return host.files.at(std::string(kRecordsName));
}

TEST(Records, KeepBestMovesAndBestTimeOfAnyFinishAndTheLastOne) {
  const Records records = someRecords();  // kept: `first` refers into it
  const QuiltRecord& first = records.of(1);
  EXPECT_EQ(first.finishes, 2);
  EXPECT_EQ(first.bestMoves, 90);     // the second finish
  EXPECT_EQ(first.bestSeconds, 300);  // the first
  EXPECT_EQ(first.last, (QuiltTally{90, 410, 0}));
  // The total adds both finishes: 120 + 90 = 210 moves, 300 + 410 = 710 seconds, 2 + 0 = 2.
  EXPECT_EQ(first.total, (QuiltTally{210, 710, 2}));
  EXPECT_EQ(someRecords().of(2), QuiltRecord{});
  // The series adds finished quilts only: 210 + 400 = 610 moves and 710 + 1800 = 2510 seconds. The
  // 33 moves and 75 seconds of quilt 7, still in play, are left out.
  const SeriesTotals series = seriesTotals(someRecords());
  EXPECT_EQ(series.finishes, 3);
  EXPECT_EQ(series.moves, 610);
  EXPECT_EQ(series.seconds, 2510);
}

TEST(Records, ReadBackAsWrittenBesideAnUntouchedSave) {
  MemoryFileHost host;
  host.files["TESLR.PPT"] = kSave;
  FileChannels files(host);
  writeRecords(files, kChannel, someRecords(), false);
  const RecordsRead read = readRecords(files, kChannel);
  EXPECT_TRUE(read.found);
  EXPECT_FALSE(read.damaged);
  EXPECT_EQ(read.records, someRecords());
  EXPECT_EQ(host.files.size(), 2u);  // no draft left
  EXPECT_EQ(host.files.at("TESLR.PPT"), kSave);
  EXPECT_EQ(host.openCount(), 0);
}

TEST(Records, FileIsLinesOfPlainNumbers) {
  const std::string text = writtenText(someRecords());
  // The leading 1 marks the layout; then come the quilt in play, 7, and its tally so far.
  EXPECT_EQ(text.substr(0, text.find("\r\n")), " 1  7  33  75  1 ");
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1))
    ++lines;
  // One head line and one line for each of the 50 quilts, finished or not.
  EXPECT_EQ(lines, 51u);
  // Cuts out the second line, which is quilt 1: 2 finishes, the bests 90 and 300, the last tally
  // 90 410 0, then the total 210 710 2.
  EXPECT_EQ(text.substr(text.find("\r\n") + 2,
                        text.find("\r\n", text.find("\r\n") + 2) - text.find("\r\n") - 2),
            " 2  90  300  90  410  0  210  710  2 ");
}

TEST(Records, NoneYetIsNeitherFoundNorDamaged) {
  MemoryFileHost host;
  FileChannels files(host);
  const RecordsRead read = readRecords(files, kChannel);
  EXPECT_FALSE(read.found);
  EXPECT_FALSE(read.damaged);
  EXPECT_EQ(read.records, Records{});
}

// Anything the game could not have written reads as no records, and damaged.
TEST(Records, DamagedFilesReadAsNone) {
  const std::string whole = writtenText(someRecords());
  // Changes the first match only. The text to find must occur in the sample, as a failed find
  // gives npos and replace then throws; a change to someRecords may need new search texts here.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = whole;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Several cases are well-formed numbers that contradict each other: a best of 95 moves cannot
  // stand beside a last finish of 90, nor can bests exist with 0 finishes. The last case has sound
  // numbers and fails by its size alone.
  const std::map<std::string, std::string> cases{
      {"empty", ""},
      {"not numbers", "these are no records\r\n"},
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"another layout", replaced(" 1  7 ", " 2  7 ")},
      {"a fraction", replaced(" 33 ", " 33.5 ")},
      {"a negative count", replaced(" 75 ", "-75 ")},
      {"an in-play quilt beyond 50", replaced(" 1  7 ", " 1  51 ")},
      {"a best worse than the last", replaced(" 2  90 ", " 2  95 ")},
      {"bests without finishes", replaced(" 2  90 ", " 0  90 ")},
      {"far too big", whole + std::string(70'000, ' ')},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    MemoryFileHost host;
    host.files[std::string(kRecordsName)] = text;
    FileChannels files(host);
    const RecordsRead read = readRecords(files, kChannel);
    EXPECT_TRUE(read.found);
    EXPECT_TRUE(read.damaged);
    // Nothing is salvaged from a damaged file, even when only one number is wrong.
    EXPECT_EQ(read.records, Records{});
    EXPECT_EQ(host.openCount(), 0);
  }
}

TEST(Records, ADamagedFileIsSetAsideUnderTheFirstFreeName) {
  MemoryFileHost host;
  host.files[std::string(kRecordsName)] = "damaged";
  host.files["RECORDS.BAD"] = "set aside before";
  host.files["TESLR.PPT"] = kSave;
  FileChannels files(host);
  // The final true asks for the old file to be set aside first. RECORDS.BAD is taken, so the old
  // file moves to RECORDS2.BAD.
  writeRecords(files, kChannel, someRecords(), true);
  EXPECT_EQ(host.files.at("RECORDS.BAD"), "set aside before");
  EXPECT_EQ(host.files.at("RECORDS2.BAD"), "damaged");
  EXPECT_EQ(host.files.at(std::string(kRecordsName)), writtenText(someRecords()));
  EXPECT_EQ(host.files.at("TESLR.PPT"), kSave);
  EXPECT_EQ(host.files.size(), 4u);
}

TEST(Records, AWriteThatFailsLeavesTheOldFileWhole) {
  // The old file holds empty records, so its text differs from what the failing write would have
  // put there.
  const std::string old = writtenText(Records{});
  const std::map<std::string, std::function<void(MemoryFileHost&)>> faults{
      {"disk full", [](MemoryFileHost& h) { h.failWritesAfter("TESLR.REC~1", 100); }},
      {"no draft", [](MemoryFileHost& h) { h.failOpen("TESLR.REC~1", 13); }},
      {"sync", [](MemoryFileHost& h) { h.failSync("TESLR.REC~1", 5); }},
  };
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    MemoryFileHost host;
    host.files[std::string(kRecordsName)] = old;
    host.files["TESLR.PPT"] = kSave;
    fault(host);
    FileChannels files(host);
    // Any failure code will do here; what counts is that the write reports one and the old text
    // stays.
    EXPECT_NE(failureCode([&] { writeRecords(files, kChannel, someRecords(), false); }), 0);
    EXPECT_EQ(host.files.at(std::string(kRecordsName)), old);
    EXPECT_EQ(host.files.at("TESLR.PPT"), kSave);
    // Two files, the records and the save, mean that no draft was left behind.
    EXPECT_EQ(host.files.size(), 2u);
  }
}

}  // namespace
}  // namespace tesselor

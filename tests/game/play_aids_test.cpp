// The records through play: a finish goes into TESLR.REC, a quilt left in play
// keeps its tally for the next sitting, a damaged file is set aside, and a file
// that cannot be written never stops the game; the save is never touched.
#include "game/play_aids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_console.h"

namespace tesselor::testing {
namespace {

const std::string kRecords(kRecordsName);
const std::string kSave = "the save, not the records'\r\n";

struct AidsConsole {
  TestConsole base;
  float now = 1000;
  Console console = base.console;
  AidsConsole() {
    console.clock = [this] { return now; };
    base.files.files["TESLR.PPT"] = kSave;
  }
  Records records() {
    FileChannels files(base.files);
    const RecordsRead read = readRecords(files, kProgressOutput);
    EXPECT_FALSE(read.damaged);
    return read.records;
  }
};

void play(AidsConsole& ac, PlayAids& aids, int moves, float seconds) {
  for (int i = 0; i < moves; ++i) aids.countMove(ac.console.clock);
  ac.now += seconds;
}

TEST(PlayRecords, AFinishIsRecordedAndTheSaveLeftAlone) {
  AidsConsole ac;
  PlayAids aids(true);
  aids.startQuilt();
  play(ac, aids, 40, 95);
  aids.countHint();
  aids.recordFinish(ac.console, 3);
  const QuiltRecord record = ac.records().of(3);
  EXPECT_EQ(record.finishes, 1);
  EXPECT_EQ(record.last, (QuiltTally{40, 95, 1}));
  EXPECT_EQ(ac.base.files.files.at("TESLR.PPT"), kSave);
  EXPECT_EQ(aids.tally(), QuiltTally{});  // the next quilt starts from nothing
}

TEST(PlayRecords, AQuiltLeftInPlayGoesOnFromItsTallyNextSitting) {
  AidsConsole ac;
  {
    PlayAids first;
    first.startQuilt();
    play(ac, first, 1, 10);
    first.recordFinish(ac.console, 1);  // so there are records to keep it in
    first.startQuilt();
    play(ac, first, 30, 60);
    first.keepQuiltInPlay(ac.console, 2);
  }
  ac.now += 5000;  // time away from the game does not count
  PlayAids second;
  second.resumeQuilt(ac.console, 2);
  play(ac, second, 12, 40);
  second.recordFinish(ac.console, 2);
  const Records records = ac.records();
  EXPECT_EQ(records.of(2).last, (QuiltTally{42, 100, 0}));
  EXPECT_EQ(records.inPlayQuilt, 0);
  // Resuming another quilt than the one kept starts it from nothing.
  PlayAids third;
  third.keepQuiltInPlay(ac.console, 0);
  third.resumeQuilt(ac.console, 5);
  EXPECT_EQ(third.tally(), QuiltTally{});
}

// A page shows the records as they are written, and only then.
TEST(PlayRecords, AWatcherIsToldTheRecordsOnceWritten) {
  AidsConsole ac;
  PlayAids aids;
  std::vector<Records> told;
  aids.watchRecords([&told](const Records& records) { told.push_back(records); });
  aids.startQuilt();
  play(ac, aids, 5, 9);
  aids.keepQuiltInPlay(ac.console, 2);  // no records yet: nothing written
  EXPECT_TRUE(told.empty());
  aids.recordFinish(ac.console, 2);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], ac.records());
  EXPECT_EQ(told[0].of(2).finishes, 1);
}

TEST(PlayRecords, NoRecordsFileUntilAQuiltIsFinished) {
  AidsConsole ac;
  PlayAids aids;
  aids.startQuilt();
  play(ac, aids, 30, 60);
  aids.keepQuiltInPlay(ac.console, 4);
  EXPECT_EQ(ac.base.files.files.count(kRecords), 0u);
}

TEST(PlayRecords, ADamagedFileIsSetAsideAndANewOneStarted) {
  AidsConsole ac;
  ac.base.files.files[kRecords] = "spoilt";
  PlayAids aids;
  aids.startQuilt();
  play(ac, aids, 3, 5);
  aids.keepQuiltInPlay(ac.console, 9);  // a quit leaves it for the next finish
  EXPECT_EQ(ac.base.files.files.at(kRecords), "spoilt");
  EXPECT_EQ(ac.base.files.files.count("RECORDS.BAD"), 0u);
  aids.startQuilt();
  play(ac, aids, 8, 20);
  aids.recordFinish(ac.console, 9);
  EXPECT_EQ(ac.base.files.files.at("RECORDS.BAD"), "spoilt");
  EXPECT_EQ(ac.records().of(9).last, (QuiltTally{8, 20, 0}));
  EXPECT_EQ(ac.base.files.files.at("TESLR.PPT"), kSave);
}

TEST(PlayRecords, AFileThatCannotBeWrittenNeverStopsPlay) {
  AidsConsole ac;
  ac.base.files.failWritesAfter("TESLR.REC~1", 10);
  PlayAids aids;
  aids.startQuilt();
  play(ac, aids, 8, 20);
  EXPECT_NO_THROW(aids.recordFinish(ac.console, 9));
  EXPECT_EQ(ac.base.files.files.count(kRecords), 0u);
  EXPECT_EQ(ac.base.files.files.size(), 1u);  // the save alone, no draft
  EXPECT_EQ(ac.base.files.openCount(), 0);
}

}  // namespace
}  // namespace tesselor::testing

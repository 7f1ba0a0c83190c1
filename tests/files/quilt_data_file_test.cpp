// Reading quilts from TESLR.DAT: points, the target in row order, the skip over
// played quilts by lines, and the failures that end the game on the data-file screen.
#include "files/quilt_data_file.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "console/failure.h"
#include "rules/game_state.h"
#include "tests/support/failure_code.h"
#include "tests/support/memory_file_host.h"
#include "tests/support/quilt_fixtures.h"

namespace tesselor {
namespace {

using tesselor::testing::failureCode;

using testing::fixturePoints;
using testing::fixtureTarget;
using testing::quiltDataText;
using testing::quiltLine;

// Feeds TESLR.DAT text to a QuiltDataFile through an in-memory host and checks the points and
// colours that come out. A test stores the text, calls open, may skip played lines, then reads the
// points and the target in that order, since both come from one forward-moving position in the
// file. The channel kQuiltSource is closed before a test opens the file again.
class QuiltDataFileTest : public ::testing::Test {
 protected:
  // These three members must stay in this order: files is built from host and data from files, and
  // members are constructed in the order they are declared.
  MemoryFileHost host;
  FileChannels files{host};
  QuiltDataFile data{files};
  ColourGrid target;
  std::vector<std::tuple<int, int, int>> cellsRead;

  // Appends to cellsRead without clearing it, so a test that reads several quilts and counts cells
  // must clear it before each one.
  void readTarget() {
    data.readTarget(target, [this](int row, int column, int colour) {
      // Each cell is told the moment it is read, before the next one is.
      EXPECT_EQ(target.at(row, column), colour);
      cellsRead.emplace_back(row, column, colour);
    });
  }
};

TEST_F(QuiltDataFileTest, ReadsQuiltAfterQuiltInRowOrderWithBlanksOrCommas) {
  host.files["TESLR.DAT"] = quiltDataText(3);  // quilt 1 uses blanks, quilt 2 commas
  data.open();
  for (int quilt = 1; quilt <= 2; ++quilt) {
    cellsRead.clear();
    EXPECT_EQ(data.readPoints(), fixturePoints(quilt));
    readTarget();
    EXPECT_EQ(target, fixtureTarget(quilt)) << "quilt " << quilt;
    ASSERT_EQ(cellsRead.size(), 144u);
    EXPECT_EQ(cellsRead.front(), std::make_tuple(1, 1, fixtureTarget(quilt).at(1, 1)));
    // Row order puts twelve cells of row 1 at indexes 0 to 11, so index 12 is row 2, column 1.
    EXPECT_EQ(cellsRead[12], std::make_tuple(2, 1, fixtureTarget(quilt).at(2, 1)));
    EXPECT_EQ(cellsRead.back(), std::make_tuple(12, 12, fixtureTarget(quilt).at(12, 12)));
  }
}

TEST_F(QuiltDataFileTest, ColoursAreRoundedToWholeNumbers) {
  // The 5 is the points and 7.6 the first colour, so the loop below adds the other 143. Without
  // the readPoints call the 5 would be read as a colour.
  std::string line = "5 7.6";
  for (int i = 2; i <= 144; ++i) line += " 1";
  host.files["TESLR.DAT"] = line + "\r\n";
  data.open();
  data.readPoints();
  readTarget();
  EXPECT_EQ(target.at(1, 1), 8);
}

TEST_F(QuiltDataFileTest, ReopeningStartsAgainAtQuiltOne) {
  host.files["TESLR.DAT"] = quiltDataText(2);
  data.open();
  data.readPoints();
  readTarget();
  files.closeChannel(kQuiltSource);
  data.open();
  EXPECT_EQ(data.readPoints(), fixturePoints(1));
}

TEST_F(QuiltDataFileTest, SkipPassesOverThePlayedLinesUnparsed) {
  // The played lines need not even hold numbers: they are counted, not read.
  std::string text = "not a quilt, at all\r\n" + quiltDataText(50).substr(quiltLine(1).size());
  // Skipping 1 lands on quilt 2 and skipping 49 lands on quilt 50, the last line.
  for (int played : {1, 12, 49}) {
    host.files["TESLR.DAT"] = text;
    data.open();
    data.skipPlayedQuilts(played);
    EXPECT_EQ(data.readPoints(), fixturePoints(played + 1)) << "after quilt " << played;
    files.closeChannel(kQuiltSource);
  }
}

TEST_F(QuiltDataFileTest, SkippingAllFiftyLeavesNothingToRead) {
  host.files["TESLR.DAT"] = quiltDataText(50);
  data.open();
  data.skipPlayedQuilts(50);
  // Skipping exactly as many lines as the file has succeeds; the failure comes only with the next
  // read.
  EXPECT_EQ(failureCode([&] { data.readPoints(); }), kInputPastEndOfFile);
}

TEST_F(QuiltDataFileTest, MissingOrShortFilesFail) {
  EXPECT_EQ(failureCode([&] { data.open(); }), kFileNotFound);

  std::string cut = quiltLine(1);
  // Half a line still holds the points, so readPoints passes and the end of the file is met inside
  // the target.
  host.files["TESLR.DAT"] = cut.substr(0, cut.size() / 2);
  data.open();
  data.readPoints();
  EXPECT_EQ(failureCode([&] { readTarget(); }), kInputPastEndOfFile);
  files.closeChannel(kQuiltSource);

  host.files["TESLR.DAT"] = quiltDataText(10);
  data.open();
  // Ten lines cannot give twelve to skip, so here the skip itself fails, not a later read.
  EXPECT_EQ(failureCode([&] { data.skipPlayedQuilts(12); }), kInputPastEndOfFile);
}

}  // namespace
}  // namespace tesselor

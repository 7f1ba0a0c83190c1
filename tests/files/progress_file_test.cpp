// TESLR.PPT: the byte-exact layout of a save, the round trip, the checks that turn
// a damaged save into a new series, and saves that fail without harming the old one.
#include "files/progress_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/failure.h"
#include "game/game_state.h"
#include "tests/support/failure_code.h"
#include "tests/support/memory_file_host.h"
#include "tests/support/quilt_fixtures.h"

namespace tesselor {
namespace {

using tesselor::testing::failureCode;

using testing::progressNumbers;
using testing::progressText;
using testing::savedFixtureState;

// The lines of a file, each of which must end in CR LF.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line has no CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> tokensOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

class ProgressFileTest : public ::testing::Test {
 protected:
  MemoryFileHost host;
  FileChannels files{host};

  std::vector<std::string> savedLines(const GameState& state) {
    writeProgress(files, state);
    return linesOf(host.files.at("TESLR.PPT"));
  }
};

struct FirstLineCase {
  int quilt;
  float points;
  float total;
  std::string line;
};

TEST_F(ProgressFileTest, FirstLineHoldsQuiltPointsAndTotalInThePlainForm) {
  const FirstLineCase cases[] = {
      {7, 25, 130, " 7  25  130 "},
      {7, 25, 0, " 7  25  0 "},
      {50, 5, 9999, " 50  5  9999 "},
      {1, 999, 10, " 1  999  10 "},
  };
  for (const FirstLineCase& c : cases) {
    GameState state = savedFixtureState(c.quilt, c.total, 11, 1);
    state.quiltPoints = c.points;
    std::vector<std::string> lines = savedLines(state);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], c.line);
  }
}

TEST_F(ProgressFileTest, GridLinesAreNeverFoldedAndTakeThreeOrFourCharactersACell) {
  GameState state = savedFixtureState(1, 0, 11, 1);
  for (int r = 1; r <= 12; ++r) {
    for (int c = 1; c <= 12; ++c) state.target.at(r, c) = (r + c) % 10;
  }
  EXPECT_EQ(savedLines(state)[1].size(), 432u);
  for (int r = 1; r <= 12; ++r) {
    for (int c = 1; c <= 12; ++c) state.target.at(r, c) = 10 + (r + c) % 6;
  }
  std::vector<std::string> lines = savedLines(state);
  EXPECT_EQ(lines[1].size(), 576u);
  EXPECT_EQ(lines[1].substr(0, 8), " 12  13 ");
}

TEST_F(ProgressFileTest, OpenPatchTopRightShowsOnLinesThreeAndFour) {
  GameState state = savedFixtureState(3, 0, 1, 11);
  std::vector<std::string> lines = savedLines(state);
  std::string spare;
  for (int colour : state.spareColours) spare += " " + std::to_string(colour) + " ";
  EXPECT_EQ(lines[3], " 1  11 " + spare);
  std::vector<std::string> board = tokensOf(lines[2]);
  ASSERT_EQ(board.size(), 144u);
  for (int index : {10, 11, 22, 23}) EXPECT_EQ(board[index], "0") << "board cell " << index;
  EXPECT_NE(board[9], "0");  // fixture colours next to the hole are not black
}

TEST_F(ProgressFileTest, ReadingBackGivesTheSameGame) {
  for (GameState state : {savedFixtureState(1, 0, 11, 1), savedFixtureState(50, 9999, 1, 11),
                          savedFixtureState(27, 4321, 5, 7)}) {
    writeProgress(files, state);
    std::optional<SavedGame> saved = readSavedGame(files);
    ASSERT_TRUE(saved) << "quilt " << state.quiltNumber;
    EXPECT_EQ(saved->quiltNumber, state.quiltNumber);
    EXPECT_EQ(saved->quiltPoints, state.quiltPoints);
    EXPECT_EQ(saved->totalScore, state.totalScore);
    EXPECT_EQ(saved->target, state.target);
    EXPECT_EQ(saved->board, state.board);
    EXPECT_EQ(saved->openRow, state.openRow);
    EXPECT_EQ(saved->openCol, state.openCol);
    EXPECT_EQ(saved->spareColours, state.spareColours);
    EXPECT_FALSE(files.isOpen(kQuiltSource));
  }
  EXPECT_EQ(host.files.count("TESLR.NEW"), 0u);
}

TEST_F(ProgressFileTest, MissingSaveRaisesFileNotFound) {
  EXPECT_EQ(failureCode([&] { readSavedGame(files); }), kFileNotFound);
  EXPECT_FALSE(files.isOpen(kQuiltSource));
}

struct DamagedCase {
  const char* name;
  std::function<void(std::vector<float>&)> damage;
};

constexpr std::size_t kTargetStart = 3;
constexpr std::size_t kBoardStart = 147;
constexpr std::size_t kOpenRowAt = 291;

TEST_F(ProgressFileTest, DamagedSaveIsLeftAloneAndReadsAsNoGame) {
  // Open patch at (5, 7): board cells (5,7) (5,8) (6,7) (6,8) are black.
  const std::vector<float> good = progressNumbers(savedFixtureState(12, 130, 5, 7));
  const std::size_t openCell = kBoardStart + 4 * 12 + 6;
  const DamagedCase cases[] = {
      {"empty", [](auto& n) { n.clear(); }},
      {"one number short", [](auto& n) { n.pop_back(); }},
      {"ends inside the board", [](auto& n) { n.resize(200); }},
      {"quilt 0", [](auto& n) { n[0] = 0; }},
      {"quilt 51", [](auto& n) { n[0] = 51; }},
      {"quilt not whole", [](auto& n) { n[0] = 12.5f; }},
      {"negative points", [](auto& n) { n[1] = -1; }},
      {"points not whole", [](auto& n) { n[1] = 2.5f; }},
      {"negative total", [](auto& n) { n[2] = -5; }},
      {"total over 9999", [](auto& n) { n[2] = 10000; }},
      {"target colour 16", [](auto& n) { n[kTargetStart + 40] = 16; }},
      {"target colour not whole", [](auto& n) { n[kTargetStart + 40] = 3.5f; }},
      {"board colour -1", [](auto& n) { n[kBoardStart + 143] = -1; }},
      {"open row even", [](auto& n) { n[kOpenRowAt] = 4; }},
      {"open row 0", [](auto& n) { n[kOpenRowAt] = 0; }},
      {"open column 13", [](auto& n) { n[kOpenRowAt + 1] = 13; }},
      {"spare colour 16", [](auto& n) { n[296] = 16; }},
      {"open patch not black on the board", [=](auto& n) { n[openCell] = 9; }},
      {"open patch elsewhere than the black cells", [](auto& n) { n[kOpenRowAt] = 7; }},
  };
  for (const DamagedCase& c : cases) {
    std::vector<float> numbers = good;
    c.damage(numbers);
    const std::string text = progressText(numbers);
    host.files["TESLR.PPT"] = text;
    EXPECT_FALSE(readSavedGame(files)) << c.name;
    EXPECT_EQ(host.files.at("TESLR.PPT"), text) << c.name;
    EXPECT_FALSE(files.isOpen(kQuiltSource)) << c.name;
    EXPECT_EQ(host.openCount(), 0) << c.name;
  }
  host.files["TESLR.PPT"] = progressText(good);
  EXPECT_TRUE(readSavedGame(files)) << "the undamaged save";
  // A player's own quilt file may give more points than the field shows; such a
  // quilt plays (its points show as %1000), so its save must resume too.
  std::vector<float> rich = good;
  rich[1] = 1000;
  host.files["TESLR.PPT"] = progressText(rich);
  EXPECT_TRUE(readSavedGame(files)) << "points over 999";
}

TEST_F(ProgressFileTest, UnreadableSaveReadsAsNoGame) {
  host.files["TESLR.PPT"] = progressText(progressNumbers(savedFixtureState(2, 0, 11, 1)));
  host.failReads("TESLR.PPT", EIO);
  EXPECT_FALSE(readSavedGame(files));
  EXPECT_FALSE(files.isOpen(kQuiltSource));
}

struct FailedSaveCase {
  const char* name;
  std::function<void(MemoryFileHost&)> fault;
  int code;
};

TEST_F(ProgressFileTest, FailedSaveKeepsTheOldSaveWholeAndLeavesNoDraft) {
  const FailedSaveCase cases[] = {
      {"disk full midway", [](auto& h) { h.failWritesAfter("TESLR.NEW", 100); }, kDiskFull},
      {"disk full at once", [](auto& h) { h.failWritesAfter("TESLR.NEW", 0); }, kDiskFull},
      {"write error", [](auto& h) { h.failWritesAfter("TESLR.NEW", 500, EIO); },
       kPathFileAccessError},
      {"draft not allowed", [](auto& h) { h.failOpen("TESLR.NEW", EACCES); }, kPermissionDenied},
      {"sync fails", [](auto& h) { h.failSync("TESLR.NEW", EIO); }, kPathFileAccessError},
      {"rename refused", [](auto& h) { h.failRename(EACCES); }, kPermissionDenied},
  };
  const std::string old = progressText(progressNumbers(savedFixtureState(4, 77, 3, 3)));
  for (const FailedSaveCase& c : cases) {
    MemoryFileHost faulty;
    FileChannels channels{faulty};
    faulty.files["TESLR.PPT"] = old;
    c.fault(faulty);
    int code = 0;
    try {
      writeProgress(channels, savedFixtureState(9, 500, 11, 11));
    } catch (const RuntimeFailure& failure) {
      code = failure.code();
    }
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(faulty.files.at("TESLR.PPT"), old) << c.name;
    EXPECT_EQ(faulty.files.count("TESLR.NEW"), 0u) << c.name;
    EXPECT_FALSE(channels.isOpen(kProgressOutput)) << c.name;
    EXPECT_EQ(faulty.openCount(), 0) << c.name;
  }
}

TEST_F(ProgressFileTest, SaveReplacesTheOldOneWhole) {
  host.files["TESLR.PPT"] = std::string(5000, 'x');
  GameState state = savedFixtureState(9, 500, 11, 11);
  writeProgress(files, state);
  EXPECT_EQ(host.files.at("TESLR.PPT"), progressText(progressNumbers(state)));
  EXPECT_EQ(host.files.count("TESLR.NEW"), 0u);
}

}  // namespace
}  // namespace tesselor

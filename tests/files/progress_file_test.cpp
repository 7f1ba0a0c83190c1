// TESLR.PPT: the byte-exact layout of a save, the round trip, the checks that turn
// a damaged save into a new series, saves that fail without harming the old one,
// and a refused save kept aside.
#include "files/progress_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/failure.h"
#include "rules/game_state.h"
#include "tests/support/failure_code.h"
#include "tests/support/memory_file_host.h"
#include "tests/support/quilt_fixtures.h"

namespace tesselor {
namespace {

using tesselor::testing::failureCode;

using testing::progressNumbers;
using testing::progressText;
using testing::savedFixtureState;

// The first draft the in-memory host makes beside the save.
constexpr const char* kDraft = "TESLR.PPT~1";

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

// The state with values of other kinds: the points, the total, and a colour put in
// place of the target's first colour wherever it stands, which keeps the board made
// of the target's patches. That colour is never 0 in the fixture quilts used here.
GameState withValues(GameState state, float points, float total, int colour) {
  state.quiltPoints = points;
  state.totalScore = total;
  const int replaced = state.target.at(1, 1);
  auto recolour = [&](int& cell) {
    if (cell == replaced) cell = colour;
  };
  for (ColourGrid* grid : {&state.target, &state.board}) {
    for (int row = 1; row <= kGridSize; ++row) {
      for (int column = 1; column <= kGridSize; ++column) recolour(grid->at(row, column));
    }
  }
  for (int& cell : state.spareColours) recolour(cell);
  return state;
}

// Whatever a data file may hold, the game plays, and what the game saves it resumes:
// blinking colours, points of any sign or size, and the totals they lead to.
TEST_F(ProgressFileTest, ReadingBackGivesTheSameGame) {
  const GameState kinds[] = {
      savedFixtureState(1, 0, 11, 1),
      savedFixtureState(50, 9999, 1, 11),
      savedFixtureState(27, 4321, 5, 7),
      withValues(savedFixtureState(3, 0, 11, 1), 40, 120, 16),      // blinking black
      withValues(savedFixtureState(4, 0, 3, 9), 40, 120, 31),       // blinking white
      withValues(savedFixtureState(5, 0, 11, 1), -25, -75, 5),      // points taken off
      withValues(savedFixtureState(6, 0, 11, 1), 20000, 10000, 6),  // 0 + 20000 - 10000
      withValues(savedFixtureState(7, 0, 11, 1), 2.5f, 12.5f, 7),   // points not whole
      withValues(savedFixtureState(8, 0, 11, 1), 1e30f, 1e30f, 8),
  };
  for (const GameState& state : kinds) {
    writeProgress(files, state);
    std::optional<SavedGame> saved = readSavedGame(files);
    ASSERT_TRUE(saved) << "quilt " << state.quiltNumber;
    EXPECT_EQ(saved->quiltNumber, state.quiltNumber);
    EXPECT_EQ(saved->quiltPoints, state.quiltPoints);
    EXPECT_EQ(saved->totalScore, state.totalScore);
    EXPECT_EQ(saved->target, state.target);
    EXPECT_EQ(saved->board, state.board);
    EXPECT_EQ(saved->openPatch.row, state.openPatch.row);
    EXPECT_EQ(saved->openPatch.column, state.openPatch.column);
    EXPECT_EQ(saved->spareColours, state.spareColours);
    EXPECT_FALSE(files.isOpen(kQuiltSource));
    EXPECT_EQ(host.files.size(), 1u) << "no draft left";
  }
}

// Points beyond seven digits are saved in seven, as the plain number form writes
// them; they come back rounded, and the save resumes all the same.
TEST_F(ProgressFileTest, PointsTooLongForTheFileResumeRounded) {
  GameState state = savedFixtureState(9, 0, 11, 1);
  state.quiltPoints = 123456792;
  state.totalScore = 3.4028235e38f;
  writeProgress(files, state);
  std::optional<SavedGame> saved = readSavedGame(files);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->quiltPoints, 123456800);
  EXPECT_FLOAT_EQ(saved->totalScore, 3.402823e38f);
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
      {"target colour 32", [](auto& n) { n[kTargetStart + 40] = 32; }},
      {"target colour not whole", [](auto& n) { n[kTargetStart + 40] = 3.5f; }},
      {"board colour -1", [](auto& n) { n[kBoardStart + 143] = -1; }},
      {"board colour 32", [](auto& n) { n[kBoardStart + 143] = 32; }},
      {"a board cell not the target's", [](auto& n) { n[kBoardStart + 143] = 15; }},
      {"the spare not the target's patch", [](auto& n) { std::swap(n[293], n[294]); }},
      {"two board cells swapped across patches",
       [](auto& n) { std::swap(n[kBoardStart + 130], n[kBoardStart + 143]); }},
      {"open row even", [](auto& n) { n[kOpenRowAt] = 4; }},
      {"open row 0", [](auto& n) { n[kOpenRowAt] = 0; }},
      {"open column 13", [](auto& n) { n[kOpenRowAt + 1] = 13; }},
      {"spare colour 32", [](auto& n) { n[296] = 32; }},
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
}

// A save cut short anywhere in its last number may still give 297 numbers (a spare
// colour 12 cut to 1), but never a quilt that can be finished.
TEST_F(ProgressFileTest, ASaveCutShortIsNeverTaken) {
  GameState state = savedFixtureState(12, 130, 5, 7);
  // The spare is the target's patch at the open patch; its last colour has two digits.
  state.spareColours = {12, 13, 14, 12};
  state.target.at(5, 7) = 12;
  state.target.at(5, 8) = 13;
  state.target.at(6, 7) = 14;
  state.target.at(6, 8) = 12;
  writeProgress(files, state);
  const std::string whole = host.files.at("TESLR.PPT");
  ASSERT_TRUE(readSavedGame(files));
  int taken = 0;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    host.files["TESLR.PPT"] = whole.substr(0, length);
    if (readSavedGame(files)) {
      ++taken;
      EXPECT_GE(length, whole.size() - 3) << "only the last blank and line end may go";
    }
  }
  EXPECT_EQ(taken, 3);
}

// A real save is about a kilobyte: a file over 64 KiB is no save and is not read.
TEST_F(ProgressFileTest, AFileTooBigToBeASaveIsNotRead) {
  const std::string good = progressText(progressNumbers(savedFixtureState(2, 0, 11, 1)));
  host.files["TESLR.PPT"] = good + std::string(kLargestSave - good.size(), ' ');
  EXPECT_TRUE(readSavedGame(files)) << "64 KiB is still a save";
  host.files["TESLR.PPT"] += " ";
  EXPECT_FALSE(readSavedGame(files));
  EXPECT_EQ(host.openCount(), 0);
}

TEST_F(ProgressFileTest, UnreadableSaveReadsAsNoGame) {
  host.files["TESLR.PPT"] = progressText(progressNumbers(savedFixtureState(2, 0, 11, 1)));
  host.failReads("TESLR.PPT", EIO);
  EXPECT_FALSE(readSavedGame(files));
  EXPECT_FALSE(files.isOpen(kQuiltSource));
  for (int refusal : {EACCES, EISDIR}) {
    host.failOpen("TESLR.PPT", refusal);
    EXPECT_FALSE(readSavedGame(files)) << "a save there that cannot be opened, " << refusal;
    EXPECT_FALSE(files.isOpen(kQuiltSource));
  }
}

struct FailedSaveCase {
  const char* name;
  std::function<void(MemoryFileHost&)> fault;
  int code;
};

TEST_F(ProgressFileTest, FailedSaveKeepsTheOldSaveWholeAndLeavesNoDraft) {
  const FailedSaveCase cases[] = {
      {"disk full midway", [](auto& h) { h.failWritesAfter(kDraft, 100); }, kDiskFull},
      {"disk full at once", [](auto& h) { h.failWritesAfter(kDraft, 0); }, kDiskFull},
      {"file size limit", [](auto& h) { h.failWritesAfter(kDraft, 512, EFBIG); }, kDiskFull},
      {"write error", [](auto& h) { h.failWritesAfter(kDraft, 0, EIO); }, kPathFileAccessError},
      {"draft not allowed", [](auto& h) { h.failOpen(kDraft, EACCES); }, kPermissionDenied},
      {"sync fails", [](auto& h) { h.failSync(kDraft, EIO); }, kPathFileAccessError},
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
    EXPECT_EQ(faulty.files.size(), 1u) << c.name << ": no draft left";
    EXPECT_FALSE(channels.isOpen(kProgressOutput)) << c.name;
    EXPECT_EQ(faulty.openCount(), 0) << c.name;
  }
}

TEST_F(ProgressFileTest, SaveReplacesTheOldOneWhole) {
  host.files["TESLR.PPT"] = std::string(5000, 'x');
  GameState state = savedFixtureState(9, 500, 11, 11);
  writeProgress(files, state);
  EXPECT_EQ(host.files.at("TESLR.PPT"), progressText(progressNumbers(state)));
  EXPECT_EQ(host.files.size(), 1u);
}

// A save the game could not take is the player's all the same: before a new save
// goes over it, it moves to the first free TESLR.BAD name.
TEST_F(ProgressFileTest, ARefusedSaveIsKeptAsideBeforeTheNewOneGoesInItsPlace) {
  const GameState state = savedFixtureState(9, 500, 11, 11);
  const std::string saved = progressText(progressNumbers(state));
  struct AsideCase {
    const char* name;
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
  };
  const AsideCase cases[] = {
      {"the first", {{"TESLR.PPT", "refused"}}, {{"TESLR.BAD", "refused"}, {"TESLR.PPT", saved}}},
      {"numbered when taken",
       {{"TESLR.PPT", "refused"}, {"TESLR.BAD", "one"}, {"TESLR2.BAD", "two"}},
       {{"TESLR.BAD", "one"},
        {"TESLR2.BAD", "two"},
        {"TESLR3.BAD", "refused"},
        {"TESLR.PPT", saved}}},
      {"the player's own case",
       {{"teslr.ppt", "refused"}},
       {{"TESLR.BAD", "refused"}, {"teslr.ppt", saved}}},
      {"gone since the start", {}, {{"TESLR.PPT", saved}}},
  };
  for (const AsideCase& c : cases) {
    MemoryFileHost aside;
    FileChannels channels{aside};
    aside.files = c.before;
    writeProgress(channels, state, true);
    EXPECT_EQ(aside.files, c.after) << c.name;
  }
  // A save that fails leaves the refused one where it is or aside, never lost.
  MemoryFileHost full;
  FileChannels channels{full};
  full.files["TESLR.PPT"] = "refused";
  full.failWritesAfter(kDraft, 10);
  EXPECT_EQ(failureCode([&] { writeProgress(channels, state, true); }), kDiskFull);
  EXPECT_EQ(full.files, (std::map<std::string, std::string>{{"TESLR.PPT", "refused"}}));
}

}  // namespace
}  // namespace tesselor

// The three programs as a player or a developer runs them: their output and
// their exit status, which scripts and the build rely on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "tests/tools/tool_support.h"
#include "tools/quilts/series_measures.h"

namespace tesselor::testing {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// The board as the progress file holds it: header, target, board, open patch, spare.
std::string progressText(const Board& board) {
  std::ostringstream text;
  text << " 3  30  120 \r\n";
  for (const ColourGrid* grid : {&board.target, &board.board}) {
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column)
        text << ' ' << grid->at(row, column) << ' ';
    text << "\r\n";
  }
  text << ' ' << board.open.row << "  " << board.open.column << ' ';
  for (int colour : board.spare) text << ' ' << colour << ' ';
  text << "\r\n";
  return text.str();
}

std::vector<Direction> directionsOf(const std::string& letters) {
  std::vector<Direction> moves;
  for (char letter : letters) {
    if (letter == 'U') moves.push_back(Direction::Up);
    if (letter == 'D') moves.push_back(Direction::Down);
    if (letter == 'L') moves.push_back(Direction::Left);
    if (letter == 'R') moves.push_back(Direction::Right);
  }
  return moves;
}

TEST(SolveProgram, PrintsMovesThatFinishASavedBoard) {
  const TempDir temp("tesselor-tools-solve");
  const fs::path& dir = temp.path();
  Board board = mixedBoard(shippedQuilts()[44].quilt.colours, 1234.5f);
  writeWholeFile(dir / "TESLR.PPT", progressText(board));
  ToolRun run = runTool(std::string(TESSELOR_SOLVE_PATH) + " " + quoted(dir / "TESLR.PPT"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find_first_not_of("UDLR\n"), std::string::npos) << run.output;
  EXPECT_TRUE(finishesOnTheLastMove(board, directionsOf(run.output)));
}

TEST(SolveProgram, SaysUnsolvableOrWhatIsWrongWithItsInput) {
  const TempDir temp("tesselor-tools-solve-bad");
  const fs::path& dir = temp.path();
  std::vector<int> order(36);
  for (int i = 0; i < 36; ++i) order[i] = i;
  std::swap(order[3], order[4]);
  writeWholeFile(dir / "odd.txt", progressText(boardFromPatches(distinctPatches(), order, 30)));
  ToolRun odd = runTool(std::string(TESSELOR_SOLVE_PATH) + " " + quoted(dir / "odd.txt"));
  EXPECT_EQ(odd.status, 1);
  EXPECT_EQ(odd.output, "unsolvable\n");

  writeWholeFile(dir / "short.txt", " 3  30  120 \r\n 1  2  3 \r\n");
  ToolRun shortFile = runTool(std::string(TESSELOR_SOLVE_PATH) + " " + quoted(dir / "short.txt"));
  EXPECT_EQ(shortFile.status, 2);
  EXPECT_NE(shortFile.output.find("expected 297 numbers, found 6"), std::string::npos);
  EXPECT_EQ(runTool(std::string(TESSELOR_SOLVE_PATH) + " " + quoted(dir / "none.txt")).status, 2);
}

// Only a regular file of at most a save's size is read (or standard input, "-"):
// anything else is one error line and exit status 2, never a hang or a read
// that fills the memory.
TEST(SolveProgram, RefusesWhatIsNoSavedBoardWithOneLine) {
  const TempDir temp("tesselor-tools-solve-odd");
  const fs::path& dir = temp.path();
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  writeWholeFile(dir / "big.txt", std::string(100'000, '1'));
  const struct {
    fs::path input;
    const char* says;
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {dir / "fifo", "not a regular file"},
      {dir, "is a folder, not a file"},
      {dir / "big.txt", "larger than 64 KiB: not a saved board"},
      {dir / "none.txt", "cannot open: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // The time limit only turns a hang into a failure.
    ToolRun run = runTool("timeout 20 " + std::string(TESSELOR_SOLVE_PATH) + " " + quoted(c.input));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "tesselor-solve: " + c.input.string() + ": " + c.says + "\n");
  }
}

TEST(SolveProgram, ReadsTheBoardFromStandardInput) {
  const TempDir temp("tesselor-tools-solve-stdin");
  Board board = mixedBoard(shippedQuilts()[3].quilt.colours, 99.0f);
  writeWholeFile(temp.path() / "TESLR.PPT", progressText(board));
  ToolRun run =
      runTool(std::string(TESSELOR_SOLVE_PATH) + " - < " + quoted(temp.path() / "TESLR.PPT"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(finishesOnTheLastMove(board, directionsOf(run.output)));
}

// With no file the save in the game folder is read; --next N names the next N
// moves by their arrow keys, the first N of the whole answer.
TEST(SolveProgram, ReadsTheGameFoldersSaveAndNamesTheNextMoves) {
  const TempDir temp("tesselor-tools-solve-folder");
  const fs::path folder = temp.path() / ".local/share/tesselor";
  fs::create_directories(folder);
  Board board = mixedBoard(shippedQuilts()[4].quilt.colours, 777.25f);
  writeWholeFile(folder / "TESLR.PPT", progressText(board));
  const std::string solve =
      "env -u XDG_DATA_HOME HOME=" + quoted(temp.path()) + " " + TESSELOR_SOLVE_PATH;
  ToolRun all = runTool(solve);
  ASSERT_EQ(all.status, 0) << all.output;
  ASSERT_GE(all.output.size(), 4u);
  const std::vector<Direction> moves = directionsOf(all.output);
  EXPECT_TRUE(finishesOnTheLastMove(board, moves));
  const char* names[] = {"up", "down", "left", "right"};
  std::string expected;
  for (std::size_t i = 0; i < 3; ++i)
    expected += (i ? " " : "") + std::string(names[static_cast<int>(moves[i])]);
  ToolRun next = runTool(solve + " --next 3");
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.output, expected + "\n");
  for (const char* wrong : {" --next 0", " --next x", " --next", " --bogus", " a b"}) {
    SCOPED_TRACE(wrong);
    EXPECT_EQ(runTool(solve + wrong).status, 2);
  }
}

TEST(CompilerProgram, RefusesABadSourceAndWritesNothing) {
  const TempDir temp("tesselor-tools-quiltc");
  const fs::path& dir = temp.path();
  std::string source = readWholeFile(TESSELOR_QUILT_SOURCE);
  // The first row of quilt 1 follows its points line.
  std::size_t row = source.find("\npoints ", source.find("\nquilt 1 "));
  ASSERT_NE(row, std::string::npos);
  row = source.find('\n', row + 1);
  source.replace(row + 1, 1, "?");
  writeWholeFile(dir / "quilts.txt", source);
  ToolRun run = runTool(std::string(TESSELOR_QUILTC_PATH) + " " + quoted(dir / "quilts.txt") + " " +
                        quoted(dir / "TESLR.DAT"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("unknown colour letter '?'"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(dir / "TESLR.DAT"));
}

TEST(CompilerProgram, CompilesTheShippedSourceIntoTheBuiltFile) {
  const TempDir temp("tesselor-tools-quiltc-good");
  const fs::path& dir = temp.path();
  ToolRun run = runTool(std::string(TESSELOR_QUILTC_PATH) + " " + TESSELOR_QUILT_SOURCE + " " +
                        quoted(dir / "TESLR.DAT"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(readWholeFile(dir / "TESLR.DAT"), readWholeFile(TESSELOR_BUILT_QUILT_DATA));
}

// What a designer reads: a row per quilt with its kinds, its fewest spare places
// and the medians and ranges of the lower bound and the solver's moves. A
// quilt's deals depend only on the quilts before it, so the first three are
// measured here on their own.
TEST(CompilerProgram, SummarisesHowHardEachQuiltPlays) {
  const TempDir temp("tesselor-tools-quiltc-summary");
  ToolRun run = runTool(std::string(TESSELOR_QUILTC_PATH) + " --summary " + TESSELOR_QUILT_SOURCE +
                        " " + quoted(temp.path() / "TESLR.DAT"));
  ASSERT_EQ(run.status, 0) << run.output;
  constexpr int kMeasured = 3;
  std::vector<ColourGrid> quilts;
  for (int i = 0; i < kMeasured; ++i) quilts.push_back(shippedQuilts()[i].quilt.colours);
  const std::vector<QuiltMeasures> measures = measureSeries(quilts);
  for (int number = 1; number <= kMeasured; ++number) {
    const QuiltDesign& design = shippedQuilts()[number - 1];
    const QuiltMeasures& measured = measures[number - 1];
    char row[160];
    std::snprintf(row, sizeof row, "%2d %-29s %6d %5d %6d %4d (%3d-%3d) %4d (%3d-%3d)\n", number,
                  design.name.c_str(), design.quilt.points, measured.kinds,
                  measured.fewestSparePlaces, measured.lowerBound.median, measured.lowerBound.least,
                  measured.lowerBound.most, measured.solverMoves.median, measured.solverMoves.least,
                  measured.solverMoves.most);
    EXPECT_NE(run.output.find(row), std::string::npos) << row << run.output;
  }
  EXPECT_NE(run.output.find("\n50 "), std::string::npos) << "a row for every quilt";
}

}  // namespace
}  // namespace tesselor::testing

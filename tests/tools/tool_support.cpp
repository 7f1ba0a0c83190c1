// Test helpers of the tool tests.
#include "tests/tools/tool_support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/timing.h"
#include "rules/board.h"

namespace tesselor::testing {
namespace {

// Prepares boards for the tests, replays move lists on them and runs command lines. Both builders
// lay the patches out first and call openPatch last, since it takes the spare from the finished
// layout. A board then goes to the solver or a tool, and the moves that come back are judged by
// finishesOnTheLastMove.
constexpr int kPatches = 36;

// Cells count from 1 and a patch is two cells wide, so its top-left cell has odd coordinates:
// index 30, with six patches a side, gives row 11, column 1.
PatchPosition patchAt(int index) {
  return {2 * (index / kPatchesPerSide) + 1, 2 * (index % kPatchesPerSide) + 1};
}

// The start of play takes the spare out of the patch that is to be open.
void openPatch(Board& board, PatchPosition at) {
  board.open = at;
  // The spare must be read before the patch is cleared, or its colours would be lost.
  board.spare = readPatch(board.board, at);
  clearPatch(board.board, at);
}

}  // namespace

std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeWholeFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

const std::vector<QuiltDesign>& shippedQuilts() {
  // Read and parsed on the first call only; later calls share the same list.
  static const std::vector<QuiltDesign> designs = [] {
    QuiltSource source = parseQuiltSource(readWholeFile(TESSELOR_QUILT_SOURCE));
    if (!source.errors.empty()) throw std::runtime_error(source.errors.front());
    return source.designs;
  }();
  return designs;
}

void copyPatch(const ColourGrid& from, int fromIndex, ColourGrid& to, int toIndex) {
  placePatch(to, patchAt(toIndex), readPatch(from, patchAt(fromIndex)));
}

Board mixedBoard(const ColourGrid& target, float seed) {
  RandomSource random;
  random.seed(seed);
  Board board;
  board.target = target;
  UsedCells usedCells{};
  dealPatches(target, board.board, usedCells, random);
  openPatch(board, {11, 1});
  return board;
}

Board boardFromPatches(const ColourGrid& target, const std::vector<int>& order, int holeIndex) {
  Board board;
  board.target = target;
  // order[place] is the target patch laid at that place, so an order starting 1, 0 swaps the first
  // two. It needs 36 entries, as no bounds are checked.
  for (int place = 0; place < kPatches; ++place)
    copyPatch(target, order[place], board.board, place);
  openPatch(board, patchAt(holeIndex));
  return board;
}

ColourGrid distinctPatches() {
  ColourGrid grid;
  for (int index = 0; index < kPatches; ++index) {
    // The first two colours alone tell the patches apart: 17 gives 1, 1 and 33 gives 1, 2, though
    // their third colour is 5 in both.
    placePatch(grid, patchAt(index), {index % 16, index / 16, (index * 5) % 16, 15});
  }
  return grid;
}

::testing::AssertionResult finishesOnTheLastMove(Board board, const std::vector<Direction>& moves) {
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (!slideOpenPatch(board.board, board.open, moves[i]))
      return ::testing::AssertionFailure() << "move " << i + 1 << " leaves the board";
    const bool last = i + 1 == moves.size();
    // One comparison covers both failures: with three moves the matches must come out false,
    // false, true.
    if (matchesOutsideOpenPatch(board.board, board.target, board.open) != last)
      return ::testing::AssertionFailure()
             << (last ? "no match after the last move" : "a match already after move ") << i + 1;
  }
  // The loop never runs for an empty list, so the starting board itself has to match.
  if (moves.empty() && !matchesOutsideOpenPatch(board.board, board.target, board.open))
    return ::testing::AssertionFailure() << "no moves, and no match";
  return ::testing::AssertionSuccess();
}

ToolRun runTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  std::size_t count = 0;
  // Reads until the end of output before pclose, so a tool that prints more than the pipe holds
  // isn't left blocked.
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), count);
  int status = pclose(pipe);
  // An end without a normal exit gives -1, the same status as a pipe that couldn't be opened.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace tesselor::testing

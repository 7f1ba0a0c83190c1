// Test helpers of the tool tests.
#include "tool_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/timing.h"

namespace tesselor::testing {
namespace {

constexpr int kPatches = 36;

int patchRow(int index) {
  return 2 * (index / 6) + 1;
}
int patchColumn(int index) {
  return 2 * (index % 6) + 1;
}

void openPatch(Board& board, int index) {
  board.openRow = patchRow(index);
  board.openCol = patchColumn(index);
  board.spare = {board.board.at(board.openRow, board.openCol),
                 board.board.at(board.openRow, board.openCol + 1),
                 board.board.at(board.openRow + 1, board.openCol),
                 board.board.at(board.openRow + 1, board.openCol + 1)};
  for (int dr = 0; dr < 2; ++dr)
    for (int dc = 0; dc < 2; ++dc) board.board.at(board.openRow + dr, board.openCol + dc) = 0;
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
  static const std::vector<QuiltDesign> designs = [] {
    QuiltSource source = parseQuiltSource(readWholeFile(TESSELOR_QUILT_SOURCE));
    if (!source.errors.empty()) throw std::runtime_error(source.errors.front());
    return source.designs;
  }();
  return designs;
}

void copyPatch(const ColourGrid& from, int fromIndex, ColourGrid& to, int toIndex) {
  for (int dr = 0; dr < 2; ++dr)
    for (int dc = 0; dc < 2; ++dc)
      to.at(patchRow(toIndex) + dr, patchColumn(toIndex) + dc) =
          from.at(patchRow(fromIndex) + dr, patchColumn(fromIndex) + dc);
}

Board mixedBoard(const ColourGrid& target, float seed) {
  RandomSource random;
  random.seed(seed);
  std::array<bool, kPatches> used{};
  Board board;
  board.target = target;
  for (int place = 0; place < kPatches; ++place) {
    int source = 0;
    do {
      int row = randomWhole(random.nextRandom(), 6) - 1;
      int column = randomWhole(random.nextRandom(), 6) - 1;
      source = row * 6 + column;
    } while (used[source]);
    used[source] = true;
    copyPatch(target, source, board.board, place);
  }
  openPatch(board, 30);  // row 11, column 1
  return board;
}

Board boardFromPatches(const ColourGrid& target, const std::vector<int>& order, int holeIndex) {
  Board board;
  board.target = target;
  for (int place = 0; place < kPatches; ++place)
    copyPatch(target, order[place], board.board, place);
  openPatch(board, holeIndex);
  return board;
}

ColourGrid distinctPatches() {
  ColourGrid grid;
  for (int index = 0; index < kPatches; ++index) {
    int row = patchRow(index);
    int column = patchColumn(index);
    grid.at(row, column) = index % 16;
    grid.at(row, column + 1) = index / 16;
    grid.at(row + 1, column) = (index * 5) % 16;
    grid.at(row + 1, column + 1) = 15;
  }
  return grid;
}

bool playMoves(Board& board, const std::vector<Direction>& moves) {
  for (Direction direction : moves) {
    int row = board.openRow;
    int column = board.openCol;
    switch (direction) {
      case Direction::Up:
        row -= 2;
        break;
      case Direction::Down:
        row += 2;
        break;
      case Direction::Left:
        column -= 2;
        break;
      case Direction::Right:
        column += 2;
        break;
    }
    if (row < 1 || row > 11 || column < 1 || column > 11) return false;
    for (int dr = 0; dr < 2; ++dr) {
      for (int dc = 0; dc < 2; ++dc) {
        board.board.at(board.openRow + dr, board.openCol + dc) =
            board.board.at(row + dr, column + dc);
        board.board.at(row + dr, column + dc) = 0;
      }
    }
    board.openRow = row;
    board.openCol = column;
  }
  return true;
}

bool matchesOutsideOpenPatch(const Board& board) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      bool open = row >= board.openRow && row <= board.openRow + 1 && column >= board.openCol &&
                  column <= board.openCol + 1;
      if (!open && board.board.at(row, column) != board.target.at(row, column)) return false;
    }
  }
  return true;
}

ToolRun runTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), count);
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::filesystem::path freshDirectory(const std::string& name) {
  auto path = std::filesystem::temp_directory_path() /
              ("tesselor-tools-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace tesselor::testing

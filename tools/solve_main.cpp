// tesselor-solve: reads a board in the progress-file layout and prints the moves
// that finish it, one letter per move (U, D, L, R: the arrow keys to press).
// Without a file it reads the save in the player's game folder; with --next N it
// prints only the next N moves, by the names of their arrow keys.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "solver/solver.h"
#include "tools/quilts/game_folder.h"

namespace {

constexpr int kNumberCount = 297;  // number, points, total, target, board, open patch, spare
constexpr int kHeaderCount = 3;
constexpr const char* kUsage =
    "usage: tesselor-solve [--next N] [FILE]\n"
    "  FILE       a board in the layout of TESLR.PPT (default: the game folder's save)\n"
    "  --next N   print only the next N moves, as the names of their arrow keys\n";
constexpr const char* kUnsolvable = "unsolvable";

char letterFor(tesselor::Direction direction) {
  switch (direction) {
    case tesselor::Direction::Up:
      return 'U';
    case tesselor::Direction::Down:
      return 'D';
    case tesselor::Direction::Left:
      return 'L';
    case tesselor::Direction::Right:
      return 'R';
  }
  return '?';
}

const char* arrowName(tesselor::Direction direction) {
  switch (direction) {
    case tesselor::Direction::Up:
      return "up";
    case tesselor::Direction::Down:
      return "down";
    case tesselor::Direction::Left:
      return "left";
    case tesselor::Direction::Right:
      return "right";
  }
  return "?";
}

struct Request {
  std::string file;
  int next = 0;  // 0: every move, as letters
};

// nullopt on a line that is not `[--next N] [FILE]`.
std::optional<Request> readArguments(int argc, char** argv) {
  Request request;
  bool haveFile = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--next" && i + 1 < argc) {
      const std::string count = argv[++i];
      std::size_t used = 0;
      try {
        request.next = std::stoi(count, &used);
      } catch (const std::exception&) {
        return std::nullopt;
      }
      if (used != count.size() || request.next < 1) return std::nullopt;
    } else if (!haveFile && !argument.starts_with("-")) {
      request.file = argument;
      haveFile = true;
    } else {
      return std::nullopt;
    }
  }
  if (!haveFile) {
    const auto folder = tesselor::gameFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!folder) return std::nullopt;
    request.file = tesselor::gameFile(*folder, "TESLR.PPT").string();
  }
  return request;
}

std::string answerFor(const std::vector<tesselor::Direction>& moves, int next) {
  std::string answer;
  if (next == 0) {
    for (auto direction : moves) answer += letterFor(direction);
    return answer;
  }
  for (std::size_t i = 0; i < moves.size() && i < static_cast<std::size_t>(next); ++i)
    answer += (i == 0 ? "" : " ") + std::string(arrowName(moves[i]));
  return answer;
}

// Numbers separated by blanks, commas and line ends, as the game writes them.
bool readNumbers(std::istream& in, std::vector<int>& numbers, std::string& error) {
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& c : text)
    if (c == ',' || c == '\r') c = ' ';
  std::istringstream items(text);
  std::string item;
  while (items >> item) {
    std::size_t used = 0;
    try {
      numbers.push_back(std::stoi(item, &used));
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != item.size()) {
      error = "not a whole number: " + item;
      return false;
    }
  }
  if (numbers.size() != kNumberCount) {
    error = "expected " + std::to_string(kNumberCount) + " numbers, found " +
            std::to_string(numbers.size());
    return false;
  }
  return true;
}

void readGrid(const std::vector<int>& numbers, std::size_t first, tesselor::ColourGrid& grid) {
  for (int row = 1; row <= tesselor::kGridSize; ++row)
    for (int column = 1; column <= tesselor::kGridSize; ++column)
      grid.at(row, column) = numbers[first + (row - 1) * tesselor::kGridSize + column - 1];
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Request> request = readArguments(argc, argv);
  if (!request) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& file = request->file;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "tesselor-solve: cannot open " << file << "\n";
    return 2;
  }
  std::vector<int> numbers;
  std::string error;
  if (!readNumbers(in, numbers, error)) {
    std::cerr << "tesselor-solve: " << file << ": " << error << "\n";
    return 2;
  }
  constexpr std::size_t kCellCount = tesselor::kGridSize * tesselor::kGridSize;
  tesselor::ColourGrid target;
  tesselor::ColourGrid board;
  readGrid(numbers, kHeaderCount, target);
  readGrid(numbers, kHeaderCount + kCellCount, board);
  std::size_t open = kHeaderCount + 2 * kCellCount;
  tesselor::SpareColours spare{numbers[open + 2], numbers[open + 3], numbers[open + 4],
                               numbers[open + 5]};
  try {
    auto moves = tesselor::solveBoard(target, board, numbers[open], numbers[open + 1], spare);
    if (!moves) {
      std::cout << kUnsolvable << "\n";
      return 1;
    }
    std::cout << answerFor(*moves, request->next) << "\n";
  } catch (const std::invalid_argument& failure) {
    std::cerr << "tesselor-solve: " << file << ": " << failure.what() << "\n";
    return 2;
  }
  return 0;
}

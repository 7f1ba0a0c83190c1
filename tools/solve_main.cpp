// tesselor-solve: reads a board in the progress-file layout and prints the moves
// that finish it, one letter per move (U, D, L, R: the arrow keys to press).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "solver/solver.h"

namespace {

constexpr int kNumberCount = 297;  // number, points, total, target, board, open patch, spare
constexpr int kHeaderCount = 3;
constexpr const char* kUsage = "usage: tesselor-solve FILE\n";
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
  if (argc != 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "tesselor-solve: cannot open " << argv[1] << "\n";
    return 2;
  }
  std::vector<int> numbers;
  std::string error;
  if (!readNumbers(in, numbers, error)) {
    std::cerr << "tesselor-solve: " << argv[1] << ": " << error << "\n";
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
    std::string letters;
    for (auto direction : *moves) letters += letterFor(direction);
    std::cout << letters << "\n";
  } catch (const std::invalid_argument& failure) {
    std::cerr << "tesselor-solve: " << argv[1] << ": " << failure.what() << "\n";
    return 2;
  }
  return 0;
}

// tesselor-solve: reads a board in the progress-file layout and prints the moves
// that finish it, one letter per move (U, D, L, R: the arrow keys to press).
// The board comes from a regular file, or from standard input when FILE is "-",
// and no more than a save could hold is read: a device, a folder, a FIFO or a
// file far too big is refused with one line and exit status 2.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "solver/solver.h"

namespace {

constexpr int kNumberCount = 297;  // number, points, total, target, board, open patch, spare
constexpr int kHeaderCount = 3;
constexpr const char* kUsage = "usage: tesselor-solve FILE (- for standard input)\n";
// A save is about 1.1 KiB; anything bigger than this is not one.
constexpr std::size_t kLargestInput = 64 * 1024;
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

// Opened without waiting (a FIFO would otherwise hang the open), and kept only
// when it is a regular file.
int openRegularFile(const char* path, std::string& error) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    error = std::string("cannot open: ") + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "not a regular file";
  } else if (fcntl(fd, F_SETFL, 0) == 0) {
    return fd;
  } else {
    error = std::string("cannot read: ") + std::strerror(errno);
  }
  if (fd >= 0) close(fd);
  return -1;
}

// All of the input up to one byte past kLargestInput.
bool readBounded(int fd, std::string& text, std::string& error) {
  char buffer[4096];
  while (text.size() <= kLargestInput) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot read: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  error = "larger than " + std::to_string(kLargestInput / 1024) + " KiB: not a saved board";
  return false;
}

bool readInput(const char* path, std::string& text, std::string& error) {
  const bool standardInput = std::strcmp(path, "-") == 0;
  const int fd = standardInput ? STDIN_FILENO : openRegularFile(path, error);
  if (fd < 0) return false;
  const bool read = readBounded(fd, text, error);
  if (!standardInput) close(fd);
  return read;
}

// Numbers separated by blanks, commas and line ends, as the game writes them.
bool readNumbers(std::string text, std::vector<int>& numbers, std::string& error) {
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
  std::string text;
  std::vector<int> numbers;
  std::string error;
  if (!readInput(argv[1], text, error) || !readNumbers(std::move(text), numbers, error)) {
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

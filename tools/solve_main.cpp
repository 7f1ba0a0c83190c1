// tesselor-solve: reads a board in the progress-file layout and prints the moves
// that finish it, one letter per move (U, D, L, R: the arrow keys to press).
// Without a file it reads the save in the player's game folder; with --next N it
// prints only the next N moves, by the names of their arrow keys. The board
// comes from a regular file, or from standard input when FILE is "-", and no
// more than a save could hold is read: a device, a folder, a FIFO or a file far
// too big is refused with one line and exit status 2.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
    "  FILE       a board in the layout of TESLR.PPT (default: the game folder's save;\n"
    "             - for standard input)\n"
    "  --next N   print only the next N moves, as the names of their arrow keys\n";
constexpr const char* kUnsolvable = "unsolvable";
// A save is about 1.1 KiB; anything bigger than this is not one.
constexpr std::size_t kLargestInput = 64 * 1024;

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
    } else if (!haveFile && (argument == "-" || !argument.starts_with("-"))) {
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

bool readInput(const std::string& path, std::string& text, std::string& error) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : openRegularFile(path.c_str(), error);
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
  const std::optional<Request> request = readArguments(argc, argv);
  if (!request) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& file = request->file;
  std::string text;
  std::vector<int> numbers;
  std::string error;
  if (!readInput(file, text, error) || !readNumbers(std::move(text), numbers, error)) {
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

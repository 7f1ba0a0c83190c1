// Reading TESLR.DAT, writing and checking TESLR.PPT.
#include "tests/harness/game_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "rules/board.h"

namespace tesselor::e2e {

namespace {

// Turns the text of the game's files into quilts and progress records, writes records back as
// text, and builds positions for tests. Reading quilt data is lenient about separators, while
// parsing a progress file accepts just the form that progressFileText produces. Grids travel as
// 144 numbers, row by row, and fillGrid and gridLine must keep to that same order. Malformed quilt
// data throws, whereas a progress text of the wrong form gives nullopt.
constexpr std::string_view kLineEnd = "\r\n";

// Takes its own copy of the line so that commas can become blanks in place: "3,1 2" reads as 3, 1,
// 2.
std::vector<int> numbersOf(std::string line) {
  std::replace(line.begin(), line.end(), ',', ' ');
  std::istringstream items(line);
  std::vector<int> numbers;
  int value = 0;
  while (items >> value) numbers.push_back(value);
  // Reading stops at the end of the line or at something that is no number. In "1 x" it stops
  // before the x with the end not reached, and the line is refused.
  if (!items.eof()) throw std::runtime_error("not a number in: " + line);
  return numbers;
}

// Cell (row, column) comes from first + (row - 1) * 12 + column - 1, so with first 1, cell (2, 1)
// takes numbers[13]. The index is not checked: callers make sure beforehand that 144 numbers
// follow from first.
void fillGrid(ColourGrid& grid, const std::vector<int>& numbers, std::size_t first) {
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      grid.at(row, column) = numbers[first + (row - 1) * kGridSize + (column - 1)];
}

std::string gridLine(const ColourGrid& grid) {
  std::string line;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column) line += plainNumber(grid.at(row, column));
  return line;
}

// The numbers of one line in the plain number form, or nullopt.
std::optional<std::vector<int>> plainNumbers(std::string_view line) {
  std::vector<int> numbers;
  std::size_t at = 0;
  // Each turn takes one number: sign place, digits, closing blank. In " 7 -3 " the first turn
  // covers places 0-2 and the second starts at the minus sign in place 3.
  while (at < line.size()) {
    const bool negative = line[at] == '-';
    if (line[at] != ' ' && !negative) return std::nullopt;
    std::size_t end = ++at;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    // At least one digit and the closing blank are required, so a line cut off inside its last
    // number is refused.
    if (end == at || end >= line.size() || line[end] != ' ') return std::nullopt;
    // A lone 0 is fine, but "07" is not, as plainNumber never writes a leading zero.
    if (end - at > 1 && line[at] == '0') return std::nullopt;
    const int magnitude = std::stoi(std::string(line.substr(at, end - at)));
    numbers.push_back(negative ? -magnitude : magnitude);
    at = end + 1;
  }
  return numbers;
}

}  // namespace

std::vector<Quilt> readQuiltData(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::vector<Quilt> quilts;
  std::string line;
  while (std::getline(in, line)) {
    // The carriage return has to go before the blank test below. Otherwise an empty CR LF line
    // would count as a quilt line of 0 numbers and throw.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" ,") == std::string::npos) continue;
    const std::vector<int> numbers = numbersOf(line);
    // One number for the points and 144 for the colours, checked here because fillGrid relies on
    // it.
    if (numbers.size() != 1 + kGridSize * kGridSize)
      throw std::runtime_error("quilt line of " + std::to_string(numbers.size()) + " numbers");
    Quilt quilt;
    quilt.points = numbers[0];
    fillGrid(quilt.target, numbers, 1);
    quilts.push_back(quilt);
  }
  return quilts;
}

std::string plainNumber(int value) {
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

// The order of the fields must match the indices used in parseProgressFile, which also needs the
// line end after the last line.
std::string progressFileText(const ProgressRecord& record) {
  std::string text = plainNumber(record.quiltNumber) + plainNumber(record.quiltPoints) +
                     plainNumber(record.totalScore);
  text += kLineEnd;
  text += gridLine(record.target);
  text += kLineEnd;
  text += gridLine(record.board);
  text += kLineEnd;
  text += plainNumber(record.openRow) + plainNumber(record.openCol);
  for (int colour : record.spare) text += plainNumber(colour);
  text += kLineEnd;
  return text;
}

std::optional<ProgressRecord> parseProgressFile(std::string_view text) {
  // The last line's six numbers are the hole's row and column and the four spare colours.
  static constexpr std::size_t kCounts[] = {3, 144, 144, 6};
  std::vector<std::vector<int>> lines;
  for (std::size_t count : kCounts) {
    const std::size_t end = text.find(kLineEnd);
    if (end == std::string_view::npos) return std::nullopt;
    auto numbers = plainNumbers(text.substr(0, end));
    if (!numbers || numbers->size() != count) return std::nullopt;
    lines.push_back(*numbers);
    // Dropping the line just read leaves the next one at the front, so that after four turns only
    // surplus text can remain.
    text.remove_prefix(end + kLineEnd.size());
  }
  if (!text.empty()) return std::nullopt;
  ProgressRecord record;
  record.quiltNumber = lines[0][0];
  record.quiltPoints = lines[0][1];
  record.totalScore = lines[0][2];
  fillGrid(record.target, lines[1], 0);
  fillGrid(record.board, lines[2], 0);
  record.openRow = lines[3][0];
  record.openCol = lines[3][1];
  std::copy(lines[3].begin() + 2, lines[3].end(), record.spare.begin());
  return record;
}

std::vector<SpareColours> patchesOf(const ColourGrid& grid) {
  std::vector<SpareColours> patches;
  for (int row = 1; row <= kGridSize; row += 2)
    for (int column = 1; column <= kGridSize; column += 2)
      patches.push_back({grid.at(row, column), grid.at(row, column + 1), grid.at(row + 1, column),
                         grid.at(row + 1, column + 1)});
  // Sorting removes the places but keeps duplicates, so a patch that occurs twice must occur twice
  // in the other grid too.
  std::sort(patches.begin(), patches.end());
  return patches;
}

ColourGrid withSpare(const ProgressRecord& record) {
  // A copy, so the record keeps its hole.
  ColourGrid board = record.board;
  placePatch(board, {record.openRow, record.openCol}, record.spare);
  return board;
}

ProgressRecord oneMoveFromDone(int quiltNumber, int points, int total, const ColourGrid& target) {
  ProgressRecord record;
  record.quiltNumber = quiltNumber;
  record.quiltPoints = points;
  record.totalScore = total;
  record.target = target;
  // Starts from the finished quilt; only the patches at (9, 1) and (11, 1) change, and the other
  // 34 are already right.
  record.board = target;
  for (int column = 1; column <= 2; ++column) {
    record.board.at(9, column) = target.at(11, column);
    record.board.at(10, column) = target.at(12, column);
    record.board.at(11, column) = 0;
    record.board.at(12, column) = 0;
  }
  record.openRow = 11;
  record.openCol = 1;
  // Read from the target, because the board's rows 9 and 10 have been overwritten above.
  record.spare = {target.at(9, 1), target.at(9, 2), target.at(10, 1), target.at(10, 2)};
  return record;
}

}  // namespace tesselor::e2e

// Finding a move in greed that eats digits and leaves the game going: of the
// legal moves, the one after which most moves are left.
#include "bench/greed_moves.h"

#include <array>
#include <string>

namespace tesselor::bench {

namespace {

struct Step {
  char key;
  int rows, columns;
};
constexpr Step kSteps[] = {{'h', 0, -1},  {'j', 1, 0},  {'k', -1, 0}, {'l', 0, 1},
                           {'y', -1, -1}, {'u', -1, 1}, {'b', 1, -1}, {'n', 1, 1}};

// The board as digits 1-9, 0 for an eaten cell or the player.
struct Board {
  std::array<std::array<int, kGreedBoardColumns>, kGreedBoardRows> cells{};
  int row = -1, column = -1;  // the player

  int at(int r, int c) const {
    if (r < 0 || r >= kGreedBoardRows || c < 0 || c >= kGreedBoardColumns) return 0;
    return cells[r][c];
  }
  // The cells the move would eat; 0 when it is not allowed.
  int length(const Step& step) const {
    const int cells = at(row + step.rows, column + step.columns);
    for (int k = 1; k <= cells; ++k)
      if (at(row + k * step.rows, column + k * step.columns) == 0) return 0;
    return cells;
  }
  Board after(const Step& step) const {
    Board next = *this;
    const int cells = length(step);
    for (int k = 1; k <= cells; ++k) next.cells[row + k * step.rows][column + k * step.columns] = 0;
    next.row += cells * step.rows;
    next.column += cells * step.columns;
    return next;
  }
  int movesLeft() const {
    int moves = 0;
    for (const Step& step : kSteps) moves += length(step) > 0;
    return moves;
  }
};

Board read(const e2e::VirtualTerminal& terminal) {
  Board board;
  for (int r = 0; r < kGreedBoardRows; ++r) {
    for (int c = 0; c < kGreedBoardColumns; ++c) {
      const char32_t ch = terminal.cell(r, c).character;
      if (ch >= U'1' && ch <= U'9') board.cells[r][c] = static_cast<int>(ch - U'0');
      if (ch == U'@') board.row = r, board.column = c;
    }
  }
  return board;
}

}  // namespace

std::optional<char> greedMove(const e2e::VirtualTerminal& terminal) {
  const Board board = read(terminal);
  if (board.row < 0) return std::nullopt;
  std::optional<char> best;
  int mostLeft = -1;
  for (const Step& step : kSteps) {
    if (board.length(step) == 0) continue;
    const int left = board.after(step).movesLeft();
    if (left > mostLeft) {
      mostLeft = left;
      best = step.key;
    }
  }
  return best;
}

}  // namespace tesselor::bench

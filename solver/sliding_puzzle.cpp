// The staged sliding-puzzle solve. Every stage is a breadth-first search over the
// positions of the hole and of the one to three tiles being placed; the other
// tiles may go anywhere outside the locked cells, so that small state space is
// all a stage needs, and each stage takes the fewest moves it can.
#include "solver/sliding_puzzle.h"

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>
#include <utility>

namespace tesselor::solver {
namespace {

constexpr int kCorner = kCells - 1;  // the hole ends the staged solve here
constexpr std::array<Direction, 4> kDirections = {Direction::Up, Direction::Down, Direction::Left,
                                                  Direction::Right};

int distance(int from, int to) {
  return std::abs(from / kSide - to / kSide) + std::abs(from % kSide - to % kSide);
}

using Locked = std::array<bool, kCells>;

// Positions of the hole (index 0) and of the tracked tiles.
struct SearchState {
  std::array<int, 4> cells{};
  int count = 1;
};

// Numbers the free cells 0..n-1 so that a search state packs densely into n^count
// slots: at most 32^3 for the first row's end, a few hundred for the last corner.
class StateIndex {
 public:
  explicit StateIndex(const Locked& locked) {
    for (int cell = 0; cell < kCells; ++cell) compact_[cell] = locked[cell] ? -1 : free_++;
  }
  std::size_t size(int count) const {
    std::size_t size = 1;
    for (int i = 0; i < count; ++i) size *= free_;
    return size;
  }
  std::size_t key(const SearchState& state) const {
    std::size_t key = 0;
    for (int i = 0; i < state.count; ++i) key = key * free_ + compact_[state.cells[i]];
    return key;
  }

 private:
  std::array<int, kCells> compact_{};
  std::size_t free_ = 0;
};

class Puzzle {
 public:
  Puzzle(const Tiles& tiles, int hole, const Tiles& goal)
      : tiles_(tiles), hole_(hole), goal_(goal) {}

  void move(Direction direction) {
    int next = neighbourCell(hole_, direction);
    std::swap(tiles_[hole_], tiles_[next]);
    hole_ = next;
    moves_.push_back(direction);
  }

  // Brings the tiles that belong at the given cells there without touching a
  // locked cell, then locks those cells.
  bool place(std::span<const int> cells) {
    auto path = search(cells);
    if (!path) return false;
    for (Direction direction : *path) move(direction);
    for (int cell : cells) locked_[cell] = true;
    return true;
  }

  std::vector<Direction> takeMoves() { return std::move(moves_); }

 private:
  int cellOfTile(int tile) const {
    for (int cell = 0; cell < kCells; ++cell)
      if (tiles_[cell] == tile) return cell;
    return -1;
  }

  std::optional<std::vector<Direction>> search(std::span<const int> cells) const;

  Tiles tiles_;
  int hole_;
  Tiles goal_;  // goal_[cell]: the tile that must end at cell
  Locked locked_{};
  std::vector<Direction> moves_;
};

std::optional<std::vector<Direction>> Puzzle::search(std::span<const int> cells) const {
  SearchState start;
  start.cells[0] = hole_;
  start.count = static_cast<int>(cells.size()) + 1;
  for (std::size_t i = 0; i < cells.size(); ++i) start.cells[i + 1] = cellOfTile(goal_[cells[i]]);

  auto isGoal = [&](const SearchState& state) {
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (state.cells[i + 1] != cells[i]) return false;
    return true;
  };

  constexpr std::size_t kUnseen = SIZE_MAX;
  StateIndex index(locked_);
  std::vector<std::size_t> parent(index.size(start.count), kUnseen);
  std::vector<Direction> arrival(parent.size());
  const std::size_t startKey = index.key(start);
  parent[startKey] = startKey;
  std::vector<SearchState> frontier{start};
  for (std::size_t next = 0; next < frontier.size(); ++next) {
    const SearchState state = frontier[next];
    const std::size_t key = index.key(state);
    if (isGoal(state)) {
      std::vector<Direction> path;
      for (std::size_t at = key; at != startKey; at = parent[at]) path.push_back(arrival[at]);
      return std::vector<Direction>(path.rbegin(), path.rend());
    }
    for (Direction direction : kDirections) {
      int cell = neighbourCell(state.cells[0], direction);
      if (cell < 0 || locked_[cell]) continue;
      SearchState after = state;
      after.cells[0] = cell;
      for (int i = 1; i < state.count; ++i)
        if (state.cells[i] == cell) after.cells[i] = state.cells[0];
      const std::size_t afterKey = index.key(after);
      if (parent[afterKey] != kUnseen) continue;
      parent[afterKey] = key;
      arrival[afterKey] = direction;
      frontier.push_back(after);
    }
  }
  return std::nullopt;
}

// The tiles at home, with the hole walked from its home to the corner: the staged
// solve aims at this, and the walk back afterwards brings the hole home.
Tiles cornerGoal(int holeHome, std::vector<Direction>& walk) {
  Tiles goal;
  std::iota(goal.begin(), goal.end(), 0);
  int hole = holeHome;
  auto step = [&](Direction direction) {
    int next = neighbourCell(hole, direction);
    std::swap(goal[hole], goal[next]);
    hole = next;
    walk.push_back(direction);
  };
  while (hole / kSide < kSide - 1) step(Direction::Down);
  while (hole % kSide < kSide - 1) step(Direction::Right);
  return goal;
}

}  // namespace

int neighbourCell(int cell, Direction direction) {
  int row = cell / kSide;
  int column = cell % kSide;
  switch (direction) {
    case Direction::Up:
      return row > 0 ? cell - kSide : -1;
    case Direction::Down:
      return row < kSide - 1 ? cell + kSide : -1;
    case Direction::Left:
      return column > 0 ? cell - 1 : -1;
    case Direction::Right:
      return column < kSide - 1 ? cell + 1 : -1;
  }
  return -1;
}

bool isSolvable(const Tiles& tiles, int hole) {
  std::array<bool, kCells> seen{};
  int cycles = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    if (seen[cell]) continue;
    ++cycles;
    for (int at = cell; !seen[at]; at = tiles[at]) seen[at] = true;
  }
  bool oddPermutation = (kCells - cycles) % 2 != 0;
  bool oddDistance = distance(hole, tiles[hole]) % 2 != 0;
  return oddPermutation == oddDistance;
}

std::optional<std::vector<Direction>> solveSlidingPuzzle(const Tiles& tiles, int hole) {
  if (!isSolvable(tiles, hole)) return std::nullopt;
  std::vector<Direction> walk;
  Puzzle puzzle(tiles, hole, cornerGoal(tiles[hole], walk));

  for (int row = 0; row < kSide - 2; ++row) {
    int first = row * kSide;
    for (int column = 0; column < kSide - 2; ++column) {
      const int cell[] = {first + column};
      if (!puzzle.place(cell)) return std::nullopt;
    }
    const int rowEnd[] = {first + kSide - 2, first + kSide - 1};
    if (!puzzle.place(rowEnd)) return std::nullopt;
  }
  for (int column = 0; column < kSide - 2; ++column) {
    const int pair[] = {kCells - 2 * kSide + column, kCells - kSide + column};
    if (!puzzle.place(pair)) return std::nullopt;
  }
  const int corner[] = {kCorner - kSide - 1, kCorner - kSide, kCorner - 1};
  if (!puzzle.place(corner)) return std::nullopt;

  std::vector<Direction> moves = puzzle.takeMoves();
  for (auto it = walk.rbegin(); it != walk.rend(); ++it) moves.push_back(opposite(*it));
  return moves;
}

}  // namespace tesselor::solver

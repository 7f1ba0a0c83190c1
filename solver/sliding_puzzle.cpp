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

// The cells a search may use, numbered 0..n-1, each with its neighbours in
// kDirections' order (-1 off the board or locked). A search state, the numbers
// of the hole and of the tracked tiles, packs densely into n^count slots: at
// most 36^3 for the first row's end, a few hundred for the last corner.
class FreeCells {
 public:
  explicit FreeCells(const Locked& locked) {
    for (int cell = 0; cell < kCells; ++cell) number_[cell] = locked[cell] ? -1 : count_++;
    for (int cell = 0; cell < kCells; ++cell) {
      if (locked[cell]) continue;
      for (std::size_t d = 0; d < kDirections.size(); ++d) {
        const int next = neighbourCell(cell, kDirections[d]);
        neighbours_[number_[cell]][d] = next < 0 ? -1 : number_[next];
      }
    }
  }
  int count() const { return count_; }
  int number(int cell) const { return number_[cell]; }
  int neighbour(int number, std::size_t direction) const { return neighbours_[number][direction]; }

 private:
  std::array<int, kCells> number_{};
  std::array<std::array<int, 4>, kCells> neighbours_{};
  int count_ = 0;
};

// The hole (index 0) and the tracked tiles, by their free cells' numbers, with
// the slot they pack into.
struct SearchState {
  std::array<int, 4> at{};
  std::uint32_t key = 0;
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

// Breadth-first, so the first goal state reached has a shortest path. A state
// is checked for the goal as it is reached rather than as it leaves the queue:
// the same state, by the same path, found without the rest of its layer.
std::optional<std::vector<Direction>> Puzzle::search(std::span<const int> cells) const {
  const FreeCells free(locked_);
  const int count = static_cast<int>(cells.size()) + 1;
  std::array<int, 4> goal{};
  std::array<std::int64_t, 4> weight{};  // of each place in the packed slot
  SearchState start;
  start.at[0] = free.number(hole_);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    start.at[i + 1] = free.number(cellOfTile(goal_[cells[i]]));
    goal[i + 1] = free.number(cells[i]);
  }
  std::size_t slots = 1;
  for (int i = count - 1; i >= 0; --i) {
    weight[i] = static_cast<std::int64_t>(slots);
    start.key += static_cast<std::uint32_t>(start.at[i] * weight[i]);
    slots *= free.count();
  }
  auto isGoal = [&](const SearchState& state) {
    for (int i = 1; i < count; ++i)
      if (state.at[i] != goal[i]) return false;
    return true;
  };
  if (isGoal(start)) return std::vector<Direction>{};

  // Whether a state has been reached is asked once for each move tried: a bit
  // each keeps that in the nearest cache.
  std::vector<bool> seen(slots);
  std::vector<std::uint32_t> parent(slots);
  std::vector<Direction> arrival(slots);
  seen[start.key] = true;
  auto pathTo = [&](std::uint32_t key) {
    std::vector<Direction> path;
    for (std::uint32_t at = key; at != start.key; at = parent[at]) path.push_back(arrival[at]);
    return std::vector<Direction>(path.rbegin(), path.rend());
  };
  std::vector<SearchState> frontier{start};
  for (std::size_t next = 0; next < frontier.size(); ++next) {
    const SearchState state = frontier[next];
    for (std::size_t d = 0; d < kDirections.size(); ++d) {
      const int to = free.neighbour(state.at[0], d);
      if (to < 0) continue;
      SearchState after = state;
      after.at[0] = to;
      std::int64_t key = state.key + (to - state.at[0]) * weight[0];
      for (int i = 1; i < count; ++i) {
        if (state.at[i] != to) continue;
        after.at[i] = state.at[0];
        key += (state.at[0] - to) * weight[i];
      }
      after.key = static_cast<std::uint32_t>(key);
      if (seen[after.key]) continue;
      seen[after.key] = true;
      parent[after.key] = state.key;
      arrival[after.key] = kDirections[d];
      if (isGoal(after)) return pathTo(after.key);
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

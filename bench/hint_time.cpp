// tesselor_hint_time: how long a hint costs when it must ask the solver afresh.
// Every quilt of TESLR.DAT is dealt as the game deals it, from 20 seeds each, and
// the solve of the whole board is timed; the figures are the median, the 99th
// percentile and the slowest solve, against the goal of no visible stall.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/timing.h"
#include "rules/board.h"
#include "solver/solver.h"

namespace {

constexpr double kGoalMs = 20;  // well under a frame of the slide's pause
constexpr int kSeeds = 20;

std::vector<tesselor::ColourGrid> readTargets(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<tesselor::ColourGrid> targets;
  std::string line;
  while (std::getline(in, line)) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream numbers(line);
    float points = 0;
    if (!(numbers >> points)) continue;
    tesselor::ColourGrid target;
    for (int row = 1; row <= tesselor::kGridSize; ++row)
      for (int column = 1; column <= tesselor::kGridSize; ++column)
        numbers >> target.at(row, column);
    targets.push_back(target);
  }
  return targets;
}

double solveMs(const tesselor::ColourGrid& target, float seed) {
  tesselor::RandomSource random;
  random.seed(seed);
  tesselor::ColourGrid board;
  tesselor::UsedCells used{};
  tesselor::dealPatches(target, board, used, random);
  const tesselor::PatchPosition open{11, 1};
  const tesselor::SpareColours spare = tesselor::readPatch(board, open);
  tesselor::clearPatch(board, open);
  const auto start = std::chrono::steady_clock::now();
  auto moves = tesselor::solveBoard(target, board, open.row, open.column, spare);
  const auto end = std::chrono::steady_clock::now();
  if (!moves) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tesselor_hint_time TESLR.DAT\n");
    return 2;
  }
  std::vector<double> times;
  for (const tesselor::ColourGrid& target : readTargets(argv[1])) {
    for (int seed = 0; seed < kSeeds; ++seed) {
      const double ms = solveMs(target, 1234.5f + 997.25f * seed);
      if (ms >= 0) times.push_back(ms);
    }
  }
  if (times.empty()) return 2;
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  const double p99 = times[times.size() * 99 / 100];
  const double slowest = times.back();
  std::printf(
      "Hint solve over %zu boards: median %.2f ms, 99th %.2f ms, slowest %.2f ms (goal <= %.0f "
      "ms)\n",
      times.size(), median, p99, slowest, kGoalMs);
  return slowest <= kGoalMs ? 0 : 1;
}

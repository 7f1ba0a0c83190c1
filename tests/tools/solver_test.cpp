// The solver plays by the game's own rules: every shipped quilt, dealt by the
// game's deal, is led back to its target by the moves the solver gives, played by
// the game's move rule, matching on the last move and not before; and boards that
// no moves can finish are reported as such, not "solved" with a wrong answer.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

#include "tests/tools/tool_support.h"
#include "tools/quilts/patch_rules.h"

namespace tesselor::testing {
namespace {

std::optional<std::vector<Direction>> solve(const Board& board) {
  return solveBoard(board.target, board.board, board.open.row, board.open.column, board.spare);
}

void expectSolves(Board board) {
  auto moves = solve(board);
  ASSERT_TRUE(moves.has_value());
  EXPECT_TRUE(finishesOnTheLastMove(board, *moves));
}

std::vector<int> identityOrder() {
  std::vector<int> order(36);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

TEST(SolverPlays, EveryShippedQuiltFromSeveralMixes) {
  for (const QuiltDesign& design : shippedQuilts()) {
    for (float seed : {0.25f, 4321.5f, 86399.99f}) {
      SCOPED_TRACE(design.name + ", seed " + std::to_string(seed));
      expectSolves(mixedBoard(design.quilt.colours, seed));
    }
  }
}

TEST(SolverPlays, AFinishedBoardNeedsNoMoves) {
  Board board = boardFromPatches(shippedQuilts()[10].quilt.colours, identityOrder(), 30);
  auto moves = solve(board);
  ASSERT_TRUE(moves.has_value());
  EXPECT_TRUE(moves->empty());
}

// With 36 different patches the parity of the arrangement decides: swapping two
// patches once leaves a board no moves can finish, swapping twice does not.
TEST(SolverParity, DistinctPatchesFollowThePermutationParity) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> swaps;
    int hole;
    bool solvable;
  };
  const Case cases[] = {
      {"one swap", {{0, 1}}, 30, false},
      {"two swaps", {{0, 1}, {20, 35}}, 30, true},
      {"one swap, far from the hole", {{5, 17}}, 30, false},
      {"hole one step from home, no swap", {{30, 31}}, 31, true},
      {"hole two steps from home", {{30, 32}}, 32, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<int> order = identityOrder();
    for (auto [a, b] : test.swaps) std::swap(order[a], order[b]);
    Board board = boardFromPatches(distinctPatches(), order, test.hole);
    if (test.solvable)
      expectSolves(board);
    else
      EXPECT_FALSE(solve(board).has_value());
  }
}

// Two alike patches among 34 different ones: an odd arrangement is finished by
// letting the twins trade places, which is what makes the quilt safe.
TEST(SolverParity, TwinPatchesFixAnOddArrangement) {
  ColourGrid target = distinctPatches();
  copyPatch(target, 7, target, 22);  // patches 7 and 22 alike
  std::vector<int> order = identityOrder();
  std::swap(order[0], order[1]);
  expectSolves(boardFromPatches(target, order, 30));
}

// All other patches different, the spare's patch twice in the quilt: the hole may
// end on either of its places, which fixes the parity only when the two places are
// an even number of patch steps apart. The quilt rule says the same.
TEST(SolverParity, ASecondHomeForTheSpareHelpsOnlyAtAnEvenDistance) {
  for (auto [twin, even] : {std::pair{18, true}, std::pair{31, false}}) {
    SCOPED_TRACE("second home at patch " + std::to_string(twin));
    ColourGrid target = distinctPatches();
    copyPatch(target, 30, target, twin);
    std::vector<int> order = identityOrder();
    std::swap(order[0], order[1]);
    Board board = boardFromPatches(target, order, 30);
    EXPECT_EQ(solve(board).has_value(), even);
    EXPECT_EQ(!unsafeSpare(target).has_value(), even);
  }
}

TEST(SolverRefuses, ABoardThatIsNotTheQuiltsPatches) {
  Board board = mixedBoard(shippedQuilts()[0].quilt.colours, 7.0f);
  board.board.at(1, 1) = board.board.at(1, 1) == 3 ? 4 : 3;
  EXPECT_FALSE(solve(board).has_value());
  Board wrongSpare = mixedBoard(shippedQuilts()[0].quilt.colours, 7.0f);
  wrongSpare.spare = {0, 0, 0, 0};
  EXPECT_FALSE(solve(wrongSpare).has_value());
}

TEST(SolverRefuses, AnOpenPatchOffThePatchGrid) {
  Board board = mixedBoard(shippedQuilts()[0].quilt.colours, 7.0f);
  for (auto [row, column] : {std::pair{2, 1}, std::pair{11, 13}, std::pair{-1, 1}})
    EXPECT_THROW(solveBoard(board.target, board.board, row, column, board.spare),
                 std::invalid_argument);
}

}  // namespace
}  // namespace tesselor::testing

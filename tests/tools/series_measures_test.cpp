// The series measures on small fixtures: the best matching where the nearest
// place first goes wrong, the lower bound of boards a few moves from home, the
// places a spare may end, and play-throughs that deal every mix anew.
#include "tools/quilts/series_measures.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "solver/solver.h"
#include "tests/tools/tool_support.h"
#include "tools/quilts/min_cost_assignment.h"

namespace tesselor::testing {
namespace {

TEST(MinCostAssignment, FindsTheCheapestMatching) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> cost;
    int least;
  };
  const Case cases[] = {
      {"no items", {}, 0},
      {"one item", {{7}}, 7},
      {"the first item's cheapest place is the second's only cheap one", {{1, 2}, {1, 10}}, 3},
      {"fewer items than places", {{5, 1, 9}, {2, 8, 1}}, 2},
      {"four by four", {{9, 2, 7, 8}, {6, 4, 3, 7}, {5, 8, 1, 8}, {7, 6, 9, 4}}, 13},
      {"ties everywhere", {{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, 9},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(minCostAssignment(test.cost), test.least);
  }
  EXPECT_THROW(minCostAssignment({{1}, {2}}), std::invalid_argument);
}

// The target as play starts it when the deal left every patch home.
DealtBoard solvedBoard(const ColourGrid& target, PatchPosition open = {11, 1}) {
  DealtBoard dealt;
  dealt.board = target;
  dealt.open = open;
  dealt.spare = readPatch(target, open);
  clearPatch(dealt.board, open);
  return dealt;
}

DealtBoard afterMoves(DealtBoard dealt, const std::vector<Direction>& moves) {
  for (Direction direction : moves) EXPECT_TRUE(slideOpenPatch(dealt.board, dealt.open, direction));
  return dealt;
}

TEST(LowerBound, CountsEachPatchsWayToAFreePlaceOfItsKind) {
  using enum Direction;
  const ColourGrid distinct = distinctPatches();
  struct Case {
    const char* name;
    std::vector<Direction> moves;
    int lowerBound;
  };
  const Case cases[] = {
      {"every patch home", {}, 0},
      {"one move", {Right}, 1},
      {"five moves along the bottom row", {Right, Right, Right, Right, Right}, 5},
      {"there and back again", {Up, Right, Left, Down}, 0},
      {"round a square: three patches on, one of them diagonally", {Up, Right, Down, Left}, 4},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(lowerBoundMoves(distinct, afterMoves(solvedBoard(distinct), test.moves)),
              test.lowerBound);
  }
}

TEST(LowerBound, LetsAlikePatchesTakeEachOthersPlaces) {
  ColourGrid target = distinctPatches();
  copyPatch(target, 0, target, 35);  // patch 0 also belongs in the bottom-right corner
  DealtBoard dealt = solvedBoard(target, {1, 1});
  // The hole at patch 0's first place, its twin at the other: home already.
  EXPECT_EQ(lowerBoundMoves(target, dealt), 0);
  EXPECT_EQ(sparePlaces(target, dealt.spare), 2);

  // Patches 1 and 34 trade places: each is five rows and three columns from home.
  ColourGrid board = dealt.board;
  copyPatch(target, 1, board, 34);
  copyPatch(target, 34, board, 1);
  dealt.board = board;
  EXPECT_EQ(lowerBoundMoves(target, dealt), 2 * 8);

  Board foreign = mixedBoard(distinctPatches(), 100.0f);
  EXPECT_EQ(lowerBoundMoves(ColourGrid{}, {foreign.board, foreign.open, foreign.spare}), -1)
      << "a board of other patches";
}

TEST(SparePlaces, CountsWhereAPatchLikeTheSpareBelongs) {
  ColourGrid halves;  // the left half of the patches plain red, the right plain yellow
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      halves.at(row, column) = column <= 6 ? 12 : 14;
  EXPECT_EQ(sparePlaces(halves, {12, 12, 12, 12}), 18);
  EXPECT_EQ(sparePlaces(halves, {12, 12, 12, 14}), 0);
  EXPECT_EQ(fewestSparePlaces(halves), 18);
  EXPECT_EQ(fewestSparePlaces(ColourGrid{}), 36);
  ColourGrid oneOff = halves;
  oneOff.at(12, 12) = 4;
  EXPECT_EQ(fewestSparePlaces(oneOff), 1);
}

TEST(PlayThroughs, DealEveryQuiltFromOneSequenceAndEachStartAnew) {
  const ColourGrid distinct = distinctPatches();
  const std::vector<ColourGrid> twoQuilts = {distinct, distinct};
  std::set<std::vector<int>> firstBoards;
  for (float clock : measuredStartClocks()) {
    const std::vector<DealtBoard> deals = playThroughDeals(twoQuilts, clock);
    ASSERT_EQ(deals.size(), 2u);
    for (const DealtBoard& dealt : deals) {
      EXPECT_EQ(dealt.open, (PatchPosition{11, 1}));
      ColourGrid whole = dealt.board;
      placePatch(whole, dealt.open, dealt.spare);
      EXPECT_EQ(sortedPatches(whole), sortedPatches(distinct)) << "every patch dealt once";
    }
    EXPECT_NE(deals[0].board, deals[1].board) << "the second quilt reads on in the sequence";
    std::vector<int> cells;
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column)
        cells.push_back(deals[0].board.at(row, column));
    firstBoards.insert(cells);
  }
  EXPECT_EQ(measuredStartClocks().size(), static_cast<std::size_t>(kMeasuredPlayThroughs));
  EXPECT_EQ(firstBoards.size(), measuredStartClocks().size()) << "two starts seeded alike";
}

// No solution can be shorter than the lower bound: a bound that overcounts
// shows here, on the shipped quilts' own mixes.
TEST(LowerBound, NeverExceedsTheSolversMoves) {
  std::vector<ColourGrid> quilts;
  for (const QuiltDesign& design : shippedQuilts()) quilts.push_back(design.quilt.colours);
  const std::vector<float> clocks = measuredStartClocks();
  for (std::size_t start = 0; start < clocks.size(); start += 10) {
    const std::vector<DealtBoard> deals = playThroughDeals(quilts, clocks[start]);
    for (std::size_t i = 0; i < quilts.size(); ++i) {
      SCOPED_TRACE(shippedQuilts()[i].name + ", start " + std::to_string(start));
      const DealtBoard& dealt = deals[i];
      auto moves =
          solveBoard(quilts[i], dealt.board, dealt.open.row, dealt.open.column, dealt.spare);
      ASSERT_TRUE(moves);
      const int bound = lowerBoundMoves(quilts[i], dealt);
      EXPECT_GT(bound, 0);
      EXPECT_LE(bound, static_cast<int>(moves->size()));
    }
  }
}

TEST(SeriesMeasures, SpreadTakesTheLowerMiddle) {
  EXPECT_EQ(spreadOf({}).median, 0);
  const Spread odd = spreadOf({9, 1, 5});
  EXPECT_EQ(odd.median, 5);
  EXPECT_EQ(odd.least, 1);
  EXPECT_EQ(odd.most, 9);
  EXPECT_EQ(spreadOf({4, 1, 3, 2}).median, 2);
}

}  // namespace
}  // namespace tesselor::testing

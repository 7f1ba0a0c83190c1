// The shipped series held to what makes it good to play from the first quilt to
// the fiftieth: a gentle start and a rise without a wall, measured on the boards
// a player is dealt; no quilt a copy of another and look-alike blocks far apart
// in the order; every colour in use and none everywhere, palettes of their own,
// no dark ground for the hole to hide on; a count of patch kinds that rises with
// gentle breathers; two places for every spare early on; the hard-to-tell
// patches kept for the end, and spares that stay in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "console/colours.h"
#include "tests/tools/likeness_support.h"
#include "tests/tools/tool_support.h"
#include "tools/quilts/patch_rules.h"
#include "tools/quilts/series_measures.h"

namespace tesselor::testing {
namespace {

constexpr double kMostAlike = 0.6;        // share of cells, or of cut patches, in common
constexpr int kMostQuiltsPerColour = 30;  // 60 % of the series
constexpr int kLastTen = 41;
constexpr int kMostKinds = 32;
constexpr int kLateFrom = 45;  // from here on, 25-32 kinds
constexpr int kLateFewestKinds = 25;
constexpr int kFewestKindsAfterTheFirstTen = 8;
constexpr double kDeepestBreather = 0.55;  // of the mean of its two neighbours
constexpr double kBreatherBelow = 0.75;
constexpr int kBreathersAtLeast = 4;
constexpr int kMostPlainBlue = 8;  // of 36: a plain dark blue spare nearly vanishes on black
constexpr double kMostPaleEdge = 1.0 / 3;
// The start: the lower bound of moves (medians over the measured mixes).
constexpr int kFirstQuiltLowerBound = 25;
constexpr int kFirstQuiltSolverMoves = 150;
constexpr int kFirstFive = 5;
constexpr int kFirstFiveLowerBound = 40;
constexpr int kFirstThreeMostKinds = 4;
constexpr double kSteepestRise = 1.4;  // over the harder of the two quilts before
constexpr int kTwinsUpTo = 20;         // every kind at least twice up to here
constexpr int kLookAlikesApart = 7;    // quilts from one look-alike to the next

std::string label(const QuiltDesign& design) {
  return std::to_string(design.number) + " " + design.name;
}

const std::vector<QuiltMeasures>& shippedMeasures() {
  static const std::vector<QuiltMeasures> measures = [] {
    std::vector<ColourGrid> quilts;
    for (const QuiltDesign& design : shippedQuilts()) quilts.push_back(design.quilt.colours);
    return measureSeries(quilts);
  }();
  return measures;
}

// The place in the series (1-50) of the quilt with this name; 0 when none has it.
int numberOf(const std::string& name) {
  for (const QuiltDesign& design : shippedQuilts())
    if (design.name == name) return design.number;
  return 0;
}

std::vector<int> kindsOfEachQuilt() {
  std::vector<int> kinds;
  for (const QuiltDesign& design : shippedQuilts())
    kinds.push_back(countPatchKinds(design.quilt.colours));
  return kinds;
}

TEST(ShippedQuilts, LookLikeNoOtherQuilt) {
  const auto& designs = shippedQuilts();
  for (std::size_t a = 0; a < designs.size(); ++a)
    for (std::size_t b = a + 1; b < designs.size(); ++b) {
      SCOPED_TRACE(label(designs[a]) + " and " + label(designs[b]));
      const ColourGrid& first = designs[a].quilt.colours;
      const ColourGrid& second = designs[b].quilt.colours;
      EXPECT_LE(sameColourShare(first, second), kMostAlike);
      EXPECT_LE(sameCutShare(first, second), kMostAlike);
    }
}

TEST(ShippedQuilts, UseEveryColourAndNoneEverywhere) {
  std::vector<int> quiltsWith(kColourCount, 0);
  for (const QuiltDesign& design : shippedQuilts()) {
    std::vector<bool> used(kColourCount, false);
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column)
        used[design.quilt.colours.at(row, column)] = true;
    for (int colour = 0; colour < kColourCount; ++colour) quiltsWith[colour] += used[colour];
  }
  for (int colour = kBlack + 1; colour < kColourCount; ++colour) {
    SCOPED_TRACE("colour " + std::to_string(colour));
    EXPECT_GE(quiltsWith[colour], 1);
    EXPECT_LE(quiltsWith[colour], kMostQuiltsPerColour);
  }
}

TEST(ShippedQuilts, GrowHarderWithGentleBreathers) {
  const std::vector<int> kinds = kindsOfEachQuilt();
  ASSERT_EQ(kinds.size(), 50u);
  int breathers = 0;
  for (int number = 1; number <= 50; ++number) {
    SCOPED_TRACE(label(shippedQuilts()[number - 1]));
    int own = kinds[number - 1];
    EXPECT_LE(own, kMostKinds);
    if (number >= kLateFrom) {
      EXPECT_GE(own, kLateFewestKinds);
    }
    if (number > 10) {
      EXPECT_GE(own, kFewestKindsAfterTheFirstTen) << "back at the first quilts";
    }
    if (number == 1 || number == 50) continue;
    double neighbours = (kinds[number - 2] + kinds[number]) / 2.0;
    EXPECT_GE(own, kDeepestBreather * neighbours) << "a breather should not start over";
    breathers += number > 10 && own < kBreatherBelow * neighbours;
  }
  EXPECT_GE(breathers, kBreathersAtLeast);
  for (int ten = 1; ten < 5; ++ten) {
    SCOPED_TRACE("quilts " + std::to_string(10 * ten + 1) + "-" + std::to_string(10 * ten + 10));
    auto from = kinds.begin() + 10 * ten;
    EXPECT_GT(std::accumulate(from, from + 10, 0), std::accumulate(from - 10, from, 0));
  }
}

TEST(ShippedQuilts, KeepCruelPairsForTheLastTen) {
  for (const QuiltDesign& design : shippedQuilts()) {
    if (design.number >= kLastTen) continue;
    SCOPED_TRACE(label(design));
    EXPECT_EQ(cruelPatchKinds(design.quilt.colours), 0);
    EXPECT_EQ(closeColourPatchPairs(design.quilt.colours), 0);
  }
}

TEST(ShippedQuilts, StartGentlyAndRiseWithoutAWall) {
  const std::vector<QuiltMeasures>& measures = shippedMeasures();
  ASSERT_EQ(measures.size(), 50u);
  EXPECT_LE(measures[0].lowerBound.median, kFirstQuiltLowerBound);
  EXPECT_LE(measures[0].solverMoves.median, kFirstQuiltSolverMoves);
  for (int number = 1; number <= 50; ++number) {
    SCOPED_TRACE(label(shippedQuilts()[number - 1]));
    const QuiltMeasures& own = measures[number - 1];
    EXPECT_GT(own.solverMoves.least, 0) << "every mix finished by the solver";
    if (number <= 3) {
      EXPECT_GE(own.kinds, 2);
      EXPECT_LE(own.kinds, kFirstThreeMostKinds);
    }
    if (number <= kFirstFive) {
      EXPECT_LE(own.lowerBound.median, kFirstFiveLowerBound);
    }
    if (number >= 3) {
      const int before =
          std::max(measures[number - 2].lowerBound.median, measures[number - 3].lowerBound.median);
      EXPECT_LE(own.lowerBound.median, kSteepestRise * before) << "a wall";
    }
  }
  auto tenSum = [&](int ten) {
    int sum = 0;
    for (int i = 10 * ten; i < 10 * ten + 10; ++i) sum += measures[i].lowerBound.median;
    return sum;
  };
  for (int ten = 1; ten < 5; ++ten) {
    SCOPED_TRACE("quilts " + std::to_string(10 * ten + 1) + "-" + std::to_string(10 * ten + 10));
    EXPECT_GT(tenSum(ten), tenSum(ten - 1));
  }
}

TEST(ShippedQuilts, GiveEverySpareTwoPlacesInTheFirstTwenty) {
  for (const QuiltDesign& design : shippedQuilts()) {
    if (design.number > kTwinsUpTo) continue;
    SCOPED_TRACE(label(design));
    EXPECT_GE(fewestSparePlaces(design.quilt.colours), 2);
  }
}

TEST(ShippedQuilts, KeepLookAlikeBlocksApart) {
  const std::vector<std::vector<std::string>> groups = {
      {"Dresden Plate", "Flower", "Lone Star"},
      {"Pinwheel", "Broken Dishes", "Dutchman's Puzzle"},
      {"Four-Patch", "Trip Around the World"},
      {"Log Cabin", "Courthouse Steps", "Card Trick"},
      {"Friendship Star", "Ohio Star", "Mariner's Compass", "Sawtooth Star"},
  };
  for (const auto& group : groups) {
    SCOPED_TRACE(group.front());
    std::vector<int> places;
    for (const std::string& name : group) {
      const int number = numberOf(name);
      EXPECT_GT(number, 0) << name << " is not in the series";
      places.push_back(number);
    }
    std::sort(places.begin(), places.end());
    for (std::size_t i = 1; i < places.size(); ++i)
      EXPECT_GE(places[i] - places[i - 1], kLookAlikesApart)
          << "quilts " << places[i - 1] << " and " << places[i];
  }
}

TEST(ShippedQuilts, GiveLikeSubjectsTheirOwnPalettes) {
  const std::pair<const char*, const char*> pairs[] = {
      {"Sun", "Fish"}, {"Moon and Stars", "Umbrella"}, {"Pinwheel", "Butterfly"}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(std::string(first) + " and " + second);
    ASSERT_GT(numberOf(first), 0);
    ASSERT_GT(numberOf(second), 0);
    const ColourGrid& a = shippedQuilts()[numberOf(first) - 1].quilt.colours;
    const ColourGrid& b = shippedQuilts()[numberOf(second) - 1].quilt.colours;
    EXPECT_NE(mainColours(a), mainColours(b));
    std::set<int> sharedGround;
    const std::set<int> groundsOfA = groundColours(a), groundsOfB = groundColours(b);
    std::set_intersection(groundsOfA.begin(), groundsOfA.end(), groundsOfB.begin(),
                          groundsOfB.end(), std::inserter(sharedGround, sharedGround.end()));
    EXPECT_TRUE(sharedGround.empty()) << "one ground for both";
  }
}

// The hole is black: on a dark blue or dark grey ground it is hard to find.
TEST(ShippedQuilts, UseDarkBlueAndDarkGreyAsAccentsOnly) {
  for (const QuiltDesign& design : shippedQuilts()) {
    SCOPED_TRACE(label(design));
    const std::set<int> grounds = groundColours(design.quilt.colours);
    EXPECT_EQ(grounds.count(kBlue), 0u);
    EXPECT_EQ(grounds.count(kDarkGrey), 0u);
  }
}

TEST(ShippedQuilts, KeepTheSpareInSightAndPaleColoursOffTheFrame) {
  for (const QuiltDesign& design : shippedQuilts()) {
    SCOPED_TRACE(label(design));
    EXPECT_LE(plainPatchesOf(design.quilt.colours, kBlue), kMostPlainBlue);
    EXPECT_LE(paleEdgeShare(design.quilt.colours), kMostPaleEdge);
  }
}

}  // namespace
}  // namespace tesselor::testing

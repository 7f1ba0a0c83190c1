// The shipped series held to what makes it good to play from the first quilt to
// the fiftieth: no quilt a copy of another, every colour in use and none
// everywhere, a count of patch kinds that rises with gentle breathers, the
// hard-to-tell patches kept for the end, and spares that stay in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "console/colours.h"
#include "tests/tools/likeness_support.h"
#include "tests/tools/tool_support.h"
#include "tools/quilts/patch_rules.h"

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

std::string label(const QuiltDesign& design) {
  return std::to_string(design.number) + " " + design.name;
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

// The measures and sentences a quilt maker reads: the lower bound of a mix
// counted by hand, the kinds of patch and the lone ones, and the checker's
// refusals in the same words as for a file.
#include "tools/quilts/quilt_measures.h"

#include <gtest/gtest.h>

#include "tests/tools/tool_support.h"
#include "tools/quilts/quilt_report.h"

namespace tesselor::testing {
namespace {

ColourGrid filled(int colour) {
  ColourGrid grid;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column) grid.at(row, column) = colour;
  return grid;
}

TEST(QuiltMeasures, BoundsAMixByEachPatchsWayToAPlaceOfItsKind) {
  // Blue everywhere but one red patch at the top left.
  ColourGrid quilt = filled(1);
  placePatch(quilt, {1, 1}, {4, 4, 4, 4});
  EXPECT_EQ(mixLowerBound(quilt, quilt, {11, 1}), 0);
  // The red patch dealt to the far corner: 10 steps home; the blue patch on its
  // place needs 5 to the nearest free blue place, the open patch's.
  ColourGrid board = quilt;
  placePatch(board, {11, 11}, {4, 4, 4, 4});
  placePatch(board, {1, 1}, {1, 1, 1, 1});
  EXPECT_EQ(mixLowerBound(quilt, board, {11, 1}), 15);
  // Two far patches of different kinds swapped: each travels the whole way.
  ColourGrid two = filled(1);
  placePatch(two, {1, 11}, {4, 4, 4, 4});
  placePatch(two, {11, 11}, {2, 2, 2, 2});
  ColourGrid swapped = two;
  placePatch(swapped, {1, 11}, {2, 2, 2, 2});
  placePatch(swapped, {11, 11}, {4, 4, 4, 4});
  EXPECT_EQ(mixLowerBound(two, swapped, {11, 1}), 10);

  QuiltMeasures measures = measureQuilt(two);
  EXPECT_EQ(measures.patchKinds, 3);
  EXPECT_EQ(measures.loneKinds, 2);
  EXPECT_GT(measures.lowerBoundMoves, 0);
  EXPECT_EQ(measureQuilt(filled(5)).lowerBoundMoves, 0);
  // From a fixed seed: the same quilt always measures the same.
  EXPECT_EQ(measureQuilt(two).lowerBoundMoves, measures.lowerBoundMoves);
}

TEST(QuiltReport, TellsAPlayableQuiltHowItPlays) {
  const QuiltLine& first = shippedQuilts().front().quilt;
  QuiltReport report = reportQuilt(first);
  ASSERT_TRUE(report.playable);
  EXPECT_TRUE(report.problems.empty());
  ASSERT_EQ(report.measures.size(), 4u);
  EXPECT_EQ(report.measures[0], "the game can play this quilt from every mix");
  EXPECT_EQ(report.measures[1], describePatchKinds(measureQuilt(first.colours).patchKinds));
  EXPECT_TRUE(report.measures[3].starts_with("a mix takes at least ")) << report.measures[3];

  EXPECT_EQ(describePatchKinds(1), "1 kind of patch: an easy quilt");
  EXPECT_EQ(describePatchKinds(3), "3 kinds of patch: an easy quilt");
  EXPECT_EQ(describePatchKinds(12), "12 kinds of patch: a middling quilt");
  EXPECT_EQ(describePatchKinds(30), "30 kinds of patch: a hard quilt");

  QuiltLine lone{40, filled(1)};
  placePatch(lone.colours, {5, 5}, {4, 4, 4, 4});
  placePatch(lone.colours, {7, 7}, {2, 2, 2, 2});
  EXPECT_EQ(reportQuilt(lone).measures[2],
            "in about 2 mixes of 36, the spare is one of a kind: it can only end in one place");
  EXPECT_EQ(reportQuilt({40, filled(1)}).measures[2],
            "every kind of patch appears at least twice: the spare can always end in more than "
            "one place");
}

TEST(QuiltReport, RefusesWhatTheGameCannotPlayInTheCheckersWords) {
  ColourGrid distinct = distinctPatches();
  ColourGrid badColour = filled(1);
  badColour.at(3, 4) = 16;
  struct Case {
    QuiltLine quilt;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {{1000, filled(1)}, "points 1000 are outside 0-999"},
      {{-1, filled(1)}, "points -1 are outside 0-999"},
      {{10, badColour}, "colour 16 (row 3, column 4) is outside 0-15"},
      {{10, distinct},
       "some mixes of this quilt cannot be finished: with the patch at row 1, column 1 as the "
       "spare, no two patches left on the board are alike; repeat a patch"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.problem);
    QuiltReport report = reportQuilt(test.quilt);
    EXPECT_FALSE(report.playable);
    EXPECT_EQ(report.problems, std::vector<std::string>{test.problem});
    EXPECT_TRUE(report.measures.empty());
  }
}

}  // namespace
}  // namespace tesselor::testing

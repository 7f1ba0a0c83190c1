// The sentences a quilt maker reads: the series measures of the quilt played as
// quilt 1 (kinds of patch, the lone patches, the lower bound), and the checker's
// refusals in the same words as for a file.
#include "tools/quilts/quilt_report.h"

#include <gtest/gtest.h>

#include "tests/tools/tool_support.h"
#include "tools/quilts/patch_rules.h"
#include "tools/quilts/series_measures.h"

namespace tesselor::testing {
namespace {

// Gives a quilt of 36 identical patches, so no patch is one of a kind until a test places another
// over it. Cells count from 1, not 0.
ColourGrid filled(int colour) {
  ColourGrid grid;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column) grid.at(row, column) = colour;
  return grid;
}

TEST(QuiltReport, TellsAPlayableQuiltHowItPlays) {
  const QuiltLine& first = shippedQuilts().front().quilt;
  QuiltReport report = reportQuilt(first);
  ASSERT_TRUE(report.playable);
  EXPECT_TRUE(report.problems.empty());
  // Stops the test on a shorter list, since measures is indexed up to 3 below.
  ASSERT_EQ(report.measures.size(), 4u);
  EXPECT_EQ(report.measures[0], "the game can play this quilt from every mix");
  EXPECT_EQ(report.measures[1], describePatchKinds(countPatchKinds(first.colours)));
  // The first shipped quilt's own lower bound, as the series measures give it.
  const int bound = measureSeries({first.colours}).front().lowerBound.median;
  EXPECT_EQ(report.measures[3], "a mix takes at least " + std::to_string(bound) +
                                    " moves (the median lower bound over 50 play-throughs)");

  // These samples fix the singular and one count or more per grade, but not the borders: easy ends
  // somewhere from 3 to 11, middling from 12 to 29.
  EXPECT_EQ(describePatchKinds(1), "1 kind of patch: an easy quilt");
  EXPECT_EQ(describePatchKinds(3), "3 kinds of patch: an easy quilt");
  EXPECT_EQ(describePatchKinds(12), "12 kinds of patch: a middling quilt");
  EXPECT_EQ(describePatchKinds(30), "30 kinds of patch: a hard quilt");

  // Two single patches among 34 alike ones: the spare is a lone patch in 2 of 36 cases, the figure
  // the sentence must give.
  QuiltLine lone{40, filled(1)};
  placePatch(lone.colours, {5, 5}, {4, 4, 4, 4});
  placePatch(lone.colours, {7, 7}, {2, 2, 2, 2});
  EXPECT_EQ(reportQuilt(lone).measures[2],
            "in about 2 mixes of 36, the spare is one of a kind: it can only end in one place");
  EXPECT_EQ(reportQuilt({40, filled(1)}).measures[2],
            "every kind of patch appears at least twice: the spare can always end in more than "
            "one place");
  // With all patches alike, every deal leaves each one on a place of its kind, so no move is
  // needed.
  EXPECT_EQ(reportQuilt({40, filled(1)}).measures[3],
            "a mix takes at least 0 moves (the median lower bound over 50 play-throughs)");
  // Both figures come to ten points per kind: 3 kinds give 30, 36 kinds give 360.
  EXPECT_EQ(suggestedPoints(lone.colours), 30);
  EXPECT_EQ(suggestedPoints(distinctPatches()), 360);
}

TEST(QuiltReport, RefusesWhatTheGameCannotPlayInTheCheckersWords) {
  ColourGrid distinct = distinctPatches();
  ColourGrid badColour = filled(1);
  // One past the highest colour. Row and column differ so that a message naming them the wrong way
  // round fails.
  badColour.at(3, 4) = 16;
  struct Case {
    QuiltLine quilt;
    std::string problem;
  };
  // Each quilt has a single fault, because the loop compares the whole problem list; the points
  // cases sit just outside either end of the range.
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
    // A refused quilt gets no measures, so a caller must look at playable before indexing them.
    EXPECT_TRUE(report.measures.empty());
  }
}

}  // namespace
}  // namespace tesselor::testing

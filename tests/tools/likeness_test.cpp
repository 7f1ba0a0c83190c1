// The series measures on small fixtures: turned and recoloured copies are caught,
// plain patches say nothing, and only a one-cell difference in close colours is
// cruel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/tools/likeness_support.h"
#include "tools/quilts/quilt_source.h"

namespace tesselor::testing {
namespace {

// A quilt from a pattern of letters, repeated to fill all 12 x 12 cells.
ColourGrid gridOf(const std::vector<std::string>& pattern) {
  ColourGrid grid;
  for (int row = 1; row <= kGridSize; ++row) {
    const std::string& line = pattern[(row - 1) % pattern.size()];
    for (int column = 1; column <= kGridSize; ++column)
      grid.at(row, column) = *colourOfLetter(line[(column - 1) % line.size()]);
  }
  return grid;
}

// An L of red in the top-left corner of a yellow quilt: no turn or mirror of it is
// the quilt itself.
ColourGrid cornerL(char shape, char ground) {
  std::vector<std::string> rows(kGridSize, std::string(kGridSize, ground));
  for (int i = 0; i < 5; ++i) rows[0][i] = rows[i][0] = shape;
  return gridOf(rows);
}

ColourGrid quarterTurnOf(const ColourGrid& quilt) {
  return turnsAndMirrors(quilt)[2];
}

TEST(Likeness, CatchesTurnedAndRecolouredCopies) {
  struct Case {
    const char* name;
    ColourGrid a, b;
    double colourShare, cutShare;
  };
  const ColourGrid stripes = gridOf({"WK"});
  const Case cases[] = {
      {"a quarter turn", cornerL('R', 'Y'), quarterTurnOf(cornerL('R', 'Y')), 1.0, 1.0},
      {"the same drawing in other colours", cornerL('R', 'Y'), cornerL('b', 'G'), 0.0, 1.0},
      {"stripes against single-cell checks", stripes, gridOf({"WK", "KW"}), 0.5, 0.0},
      {"plain patches only", gridOf({"RRYY", "RRYY", "YYRR", "YYRR"}), gridOf({"GG"}), 0.0, 0.0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_DOUBLE_EQ(sameColourShare(test.a, test.b), test.colourShare);
    EXPECT_DOUBLE_EQ(sameCutShare(test.a, test.b), test.cutShare);
  }
  EXPECT_EQ(turnsAndMirrors(cornerL('R', 'Y')).size(), 8u);
  EXPECT_EQ(quarterTurnOf(quarterTurnOf(quarterTurnOf(quarterTurnOf(stripes)))), stripes);
}

TEST(Likeness, FindsPatchesOneCloseCellApart) {
  struct Case {
    const char* name;
    std::vector<std::string> pattern;  // two patches side by side, repeated
    int cruel;
  };
  const Case cases[] = {
      {"yellow and white", {"YYYY", "YYYW"}, 2},
      {"light grey and white", {"wwww", "wwwW"}, 2},
      {"red and brown", {"rrrr", "rrry"}, 2},
      {"dark blue and dark grey", {"bbbb", "bbbK"}, 2},
      {"yellow and red: easy to see", {"YYYY", "YYYR"}, 0},
      {"two close cells: easier to see", {"YYYY", "YYWW"}, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(cruelPatchKinds(gridOf(test.pattern)), test.cruel);
  }
}

TEST(Likeness, PairsPatchesThatDifferOnlyInCloseColours) {
  struct Case {
    const char* name;
    std::vector<std::string> pattern;
    int pairs;
  };
  const Case cases[] = {
      {"all four cells, each a close pair", {"YwWW", "rKyb"}, 1},
      {"two close cells and one alike", {"YYRR", "RRWW"}, 0},
      {"one cell far apart", {"YYYY", "WYYR"}, 0},
      {"white close to yellow and to light grey, which are not close", {"YYWWww"}, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(closeColourPatchPairs(gridOf(test.pattern)), test.pairs);
  }
}

TEST(Likeness, FindsTheGroundAndTheMainColours) {
  // Blue fills the middle, light green the edge: both are ground.
  std::vector<std::string> rows(kGridSize, "G" + std::string(kGridSize - 2, 'b') + "G");
  rows.front() = rows.back() = std::string(kGridSize, 'G');
  const ColourGrid framed = gridOf(rows);
  EXPECT_EQ(groundColours(framed), (std::set<int>{1, 10}));
  EXPECT_EQ(mainColours(framed), (std::set<int>{1, 10}));
  const ColourGrid speckled = gridOf({"RRRRRRRRRRRY"});  // yellow: one cell in twelve
  EXPECT_EQ(groundColours(speckled), (std::set<int>{12}));
  EXPECT_EQ(mainColours(speckled), (std::set<int>{12}));
  EXPECT_EQ(mainColours(gridOf({"RRRRRRRYRRRY"})), (std::set<int>{12, 14}));
}

TEST(Likeness, CountsPlainPatchesAndPaleEdges) {
  ColourGrid quilt = gridOf({"bbbbYY", "bbbbYY"});  // two plain blue patches, one yellow, a row
  EXPECT_EQ(plainPatchesOf(quilt, 1), 24);
  EXPECT_EQ(plainPatchesOf(quilt, 14), 12);
  EXPECT_DOUBLE_EQ(paleEdgeShare(quilt), 0.0);
  quilt.at(1, 1) = 15;
  quilt.at(12, 12) = 7;
  quilt.at(6, 6) = 15;  // inside: no edge
  EXPECT_DOUBLE_EQ(paleEdgeShare(quilt), 2.0 / 44);
  EXPECT_DOUBLE_EQ(paleEdgeShare(gridOf({"W"})), 1.0);
}

}  // namespace
}  // namespace tesselor::testing

// The playability rule shared by the compiler and the checker, and the shipped
// series held to the design rules the quilts were drawn by.
#include "tools/quilts/patch_rules.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/tools/tool_support.h"

namespace tesselor {
void PrintTo(const PatchPosition& at, std::ostream* out) {
  *out << "(row " << at.row << ", column " << at.column << ")";
}
}  // namespace tesselor

namespace tesselor::testing {
namespace {

// distinctPatches with each (of, copy) pair making patch `copy` a copy of `of`.
ColourGrid withCopies(std::initializer_list<std::pair<int, int>> copies) {
  ColourGrid grid = distinctPatches();
  for (auto [of, copy] : copies) copyPatch(grid, of, grid, copy);
  return grid;
}

TEST(PatchRules, CountsKindsOfPatchInPlace) {
  EXPECT_EQ(countPatchKinds(ColourGrid{}), 1);
  EXPECT_EQ(countPatchKinds(distinctPatches()), 36);
  EXPECT_EQ(countPatchKinds(withCopies({{0, 1}, {0, 2}, {0, 3}})), 33);
  ColourGrid mirrored;  // a patch and its mirror image are different patches
  mirrored.at(1, 1) = 4;
  mirrored.at(1, 4) = 4;
  EXPECT_EQ(countPatchKinds(mirrored), 3);
}

// Patch 14 stands at row 5, column 5; its neighbours 15 and 17 are one and three
// patch steps away, 16 two steps.
TEST(PatchRules, FindsTheSpareThatLeavesMixesUnfinishable) {
  struct Case {
    const char* name;
    ColourGrid quilt;
    std::optional<PatchPosition> unsafe;
  };
  const Case cases[] = {
      {"36 different patches", distinctPatches(), PatchPosition{1, 1}},
      {"one patch three times", withCopies({{4, 5}, {4, 20}}), std::nullopt},
      {"two pairs", withCopies({{4, 5}, {30, 31}}), std::nullopt},
      {"one pair, one step apart", withCopies({{14, 15}}), PatchPosition{5, 5}},
      {"one pair, three steps apart", withCopies({{14, 17}}), PatchPosition{5, 5}},
      {"one pair, two steps apart", withCopies({{14, 16}}), std::nullopt},
      {"one pair, corner to corner", withCopies({{0, 35}}), std::nullopt},
      {"a quilt of one colour", ColourGrid{}, std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(unsafeSpare(test.quilt), test.unsafe);
  }
}

// What quilts.md asks of every design, beyond the rule the compiler enforces.
TEST(ShippedQuilts, FollowTheDesignRules) {
  const auto& designs = shippedQuilts();
  ASSERT_EQ(designs.size(), 50u);
  int firstTen = 0;
  int lastTen = 0;
  for (std::size_t index = 0; index < designs.size(); ++index) {
    const QuiltDesign& design = designs[index];
    SCOPED_TRACE(design.name);
    const ColourGrid& quilt = design.quilt.colours;
    std::map<std::array<int, 4>, int> counts;
    int black = 0;
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column) black += quilt.at(row, column) == 0;
    for (int row = 1; row < kGridSize; row += 2)
      for (int column = 1; column < kGridSize; column += 2)
        ++counts[{quilt.at(row, column), quilt.at(row, column + 1), quilt.at(row + 1, column),
                  quilt.at(row + 1, column + 1)}];
    int repeated = 0;
    bool tripled = false;
    for (const auto& [patch, count] : counts) {
      repeated += count >= 2;
      tripled = tripled || count >= 3;
    }
    EXPECT_TRUE(tripled || repeated >= 2) << "twins must stay whichever patch is the spare";
    EXPECT_LE(black, 4) << "black looks like the open patch";
    int kinds = countPatchKinds(quilt);
    EXPECT_EQ(design.quilt.points, 10 * kinds);
    if (index < 10) firstTen += kinds;
    if (index >= 40) lastTen += kinds;
  }
  EXPECT_LE(firstTen, 10 * 10);
  EXPECT_GE(lastTen, 10 * 22);
}

}  // namespace
}  // namespace tesselor::testing

// Reading the readable quilt source: a good source gives its 50 quilts cell for
// cell, and every kind of mistake is refused with its line.
#include "tools/quilts/quilt_source.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/tools/tool_support.h"
#include "tools/quilts/data_file_layout.h"

namespace tesselor::testing {
namespace {

// Writes a grid the way the source spells it, one string of 12 letters per row, top row first.
std::vector<std::string> rowsOf(const ColourGrid& grid) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kGridSize; ++row) {
    std::string text;
    for (int column = 1; column <= kGridSize; ++column)
      text += letterOfColour(grid.at(row, column));
    rows.push_back(text);
  }
  return rows;
}

// A source of `count` quilts, each built of the first shipped quilt's rows; `edit`
// may change the lines of quilt 3 (its name line, its points line, its 12 rows).
std::string sourceWith(int count, const std::function<void(std::vector<std::string>&)>& edit = {}) {
  std::string text = "# a test source\n\n";
  for (int number = 1; number <= count; ++number) {
    // Index 0 is the name line, 1 the points line and 2 to 13 the rows, so row r sits at index r +
    // 1. The edits below rely on this. Points differ per quilt, which shows up a value read from
    // the wrong one.
    std::vector<std::string> lines = {
        "quilt " + std::to_string(number) + " Quilt " + std::to_string(number),
        "points " + std::to_string(10 + number)};
    for (const std::string& row : rowsOf(shippedQuilts()[0].quilt.colours)) lines.push_back(row);
    // An edit may add or remove lines: only the quilts after this one shift, and quilt 3 still
    // starts at the same line.
    if (number == 3 && edit) edit(lines);
    for (const std::string& line : lines) text += line + "\n";
    text += "\n";
  }
  return text;
}

constexpr int kQuilt3 = 33;  // line of quilt 3's name: 2 header lines, 15 per quilt

TEST(QuiltSource, ReadsEveryQuiltCellForCell) {
  QuiltSource source = parseQuiltSource(sourceWith(50));
  // The message is built only on failure, when there is a first error to show.
  ASSERT_TRUE(source.errors.empty()) << source.errors.front();
  ASSERT_EQ(source.designs.size(), 50u);
  EXPECT_EQ(source.designs[2].name, "Quilt 3");
  EXPECT_EQ(source.designs[2].number, 3);
  EXPECT_EQ(source.designs[2].line, kQuilt3);
  // sourceWith gives each quilt 10 plus its number, here 10 + 3.
  EXPECT_EQ(source.designs[2].quilt.points, 13);
  EXPECT_EQ(source.designs[49].quilt.colours, shippedQuilts()[0].quilt.colours);
}

TEST(QuiltSource, LettersNameTheSixteenColours) {
  // The round trip alone would also pass if two letters traded colours in both directions, so the
  // fixed letters after it pin some of the actual spelling.
  for (int colour = 0; colour < kColourCount; ++colour)
    EXPECT_EQ(colourOfLetter(letterOfColour(colour)), colour);
  EXPECT_EQ(colourOfLetter('k'), 0);
  EXPECT_EQ(colourOfLetter('W'), 15);
  EXPECT_EQ(colourOfLetter('y'), 6);
  EXPECT_FALSE(colourOfLetter('x').has_value());
  EXPECT_FALSE(colourOfLetter('0').has_value());
}

// Each error names the line it was found on: the name line for what is missing
// from the quilt as a whole, the row's or the points' own line otherwise.
TEST(QuiltSource, RefusesEveryBadQuiltWithItsLine) {
  struct Case {
    const char* name;
    std::function<void(std::vector<std::string>&)> edit;
    // Lines from the name line to the one the error must name: 0 is the name line itself, 1 the
    // points line, 4 is row 3.
    int linesAfterName;
    std::string error;
  };
  // Edits index from 0 while messages count from 1: lines[5][6] is row 4, column 7. The extra row
  // lands at index 14, just after the 12th row, hence its offset.
  const Case cases[] = {
      {"a short row", [](auto& lines) { lines[4].pop_back(); }, 4,
       "row 3 has 11 colours, needs 12"},
      {"an unknown letter", [](auto& lines) { lines[5][6] = 'x'; }, 5,
       "row 4, column 7: unknown colour letter 'x'"},
      {"a missing row", [](auto& lines) { lines.pop_back(); }, 0, "has 11 rows, needs 12"},
      {"an extra row", [](auto& lines) { lines.push_back(lines.back()); }, 14,
       "has more than 12 rows"},
      {"points above 999", [](auto& lines) { lines[1] = "points 1000"; }, 1,
       "points must be a whole number 0-999, found \"1000\""},
      {"points that are not a number", [](auto& lines) { lines[1] = "points ten"; }, 1,
       "points must be a whole number 0-999, found \"ten\""},
      {"no points line", [](auto& lines) { lines.erase(lines.begin() + 1); }, 0,
       "has no points line"},
      {"a quilt some mixes cannot finish",
       [](auto& lines) {
         std::vector<std::string> rows = rowsOf(distinctPatches());
         // The 12 new rows exactly cover indexes 2 to 13, leaving name and points as they were, so
         // the lack of alike patches is the only fault.
         std::copy(rows.begin(), rows.end(), lines.begin() + 2);
       },
       0,
       "some mixes cannot be finished: with the patch at row 1, column 1 as the spare, no two "
       "patches left on the board are alike"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    QuiltSource source = parseQuiltSource(sourceWith(50, test.edit));
    // One mistake must give one error: the parser may not also complain that only 49 quilts
    // remain.
    ASSERT_EQ(source.errors.size(), 1u) << source.errors.front();
    EXPECT_EQ(source.errors.front(), "line " + std::to_string(kQuilt3 + test.linesAfterName) +
                                         ": quilt 3 (Quilt 3): " + test.error);
    EXPECT_EQ(source.designs.size(), 49u) << "the bad quilt is left out";
  }
}

TEST(QuiltSource, RefusesQuiltsOutOfOrder) {
  QuiltSource source =
      parseQuiltSource(sourceWith(50, [](auto& lines) { lines[0] = "quilt 4 Quilt 3"; }));
  // The number is checked against the quilt's place in the source, not against the number before
  // it; otherwise the real quilt 4 that follows would be a second error.
  ASSERT_EQ(source.errors.size(), 1u);
  EXPECT_EQ(source.errors.front(),
            "line " + std::to_string(kQuilt3) + ": quilt 4 (Quilt 3): should be numbered 3");
}

TEST(QuiltSource, RefusesASourceWithoutFiftyQuilts) {
  QuiltSource source = parseQuiltSource(sourceWith(49));
  ASSERT_EQ(source.errors.size(), 1u);
  // The count is reported on the last line: 2 header lines and 49 quilts of 15 lines, blank line
  // included, make 737.
  EXPECT_EQ(source.errors.front(), "line 737: the source holds 49 quilts, the game plays 50");
  EXPECT_EQ(parseQuiltSource(sourceWith(51)).errors.size(), 1u);
}

TEST(QuiltSource, RefusesRowsBeforeTheFirstQuilt) {
  // The stray line has the length of a row but no quilt to belong to. It pushes all later lines
  // down by one, and only the first error is compared, so further ones are allowed.
  QuiltSource source = parseQuiltSource("RRRRRRRRRRRR\n" + sourceWith(50));
  ASSERT_FALSE(source.errors.empty());
  EXPECT_EQ(source.errors.front(),
            "line 1: expected a \"quilt N Name\" line, found \"RRRRRRRRRRRR\"");
}

}  // namespace
}  // namespace tesselor::testing

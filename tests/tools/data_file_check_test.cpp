// The quilt checker: the shipped TESLR.DAT passes, and each kind of broken file
// gets the report a player needs to mend it.
#include "tools/quilts/data_file_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/tools/tool_support.h"
#include "tools/quilts/data_file_layout.h"

namespace tesselor::testing {
namespace {

using Lines = std::vector<std::vector<std::string>>;  // the numbers of each line

// Fifty copies of the first shipped quilt.
Lines goodLines(int count = kQuiltCount) {
  const QuiltLine& quilt = shippedQuilts()[0].quilt;
  // The points come first and the colours follow row by row, so row 1, column 1 is number 2 of the
  // line and row 12, column 12 is number 145.
  std::vector<std::string> numbers = {std::to_string(quilt.points)};
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      numbers.push_back(std::to_string(quilt.colours.at(row, column)));
  return Lines(count, numbers);
}

// Each line gets the line end, the last one too, and a line without numbers becomes a blank line.
// Tests that need another ending change the finished text.
std::string joined(const Lines& lines, const std::string& lineEnd = "\r\n") {
  std::string text;
  for (const auto& numbers : lines) {
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? " " : "") + numbers[i];
    text += lineEnd;
  }
  return text;
}

std::string editedNumber(int line, int number, const std::string& text) {
  Lines lines = goodLines();
  lines[line - 1][number - 1] = text;
  return joined(lines);
}

// The findings stay in the order the checker gives them, so comparing the result checks their
// order as well as their words.
std::vector<std::string> report(const std::string& content) {
  std::vector<std::string> lines;
  for (const DataFileFinding& finding : checkDataFile(content))
    lines.push_back(describeFinding(finding));
  return lines;
}

const std::string kQuiltIs = "a quilt is 145 numbers, its points and 144 colours";

TEST(QuiltChecker, PassesTheShippedDataFile) {
  const std::string content = readWholeFile(TESSELOR_BUILT_QUILT_DATA);
  EXPECT_EQ(report(content), std::vector<std::string>{});
  // Passing the check is not enough here: the content must also equal, byte for byte, what
  // formatDataFile makes of the shipped designs, so a valid file built from older designs still
  // fails.
  std::vector<QuiltLine> quilts;
  for (const QuiltDesign& design : shippedQuilts()) quilts.push_back(design.quilt);
  EXPECT_EQ(content, formatDataFile(quilts)) << "TESLR.DAT is out of step with quilts.txt";
}

TEST(QuiltChecker, AcceptsEveryLayoutTheGameReads) {
  Lines lines = goodLines();
  const std::string separators[] = {",", " , ", ",  ", "   ", " ,"};
  std::string text;
  // The separator depends on line plus number, so the same place in the line gets a different one
  // on the next line: before the second number it is " , " on the first line and ",  " on the
  // second. Blanks lead every third line and trail every fourth, so the first line has both and
  // the second neither.
  for (std::size_t line = 0; line < lines.size(); ++line) {
    text += line % 3 == 0 ? "  " : "";
    for (std::size_t i = 0; i < lines[line].size(); ++i)
      text += (i ? separators[(line + i) % 5] : "") + lines[line][i];
    text += line % 4 == 0 ? "   \r\n" : "\r\n";
  }
  EXPECT_EQ(report(text), std::vector<std::string>{});
  std::string noFinalLineEnd = joined(goodLines());
  // This cuts off the last CR LF, so the final quilt ends with the file itself.
  noFinalLineEnd.resize(noFinalLineEnd.size() - 2);
  EXPECT_EQ(report(noFinalLineEnd), std::vector<std::string>{});
}

TEST(QuiltChecker, ReportsEachProblemWithItsPlace) {
  struct Case {
    const char* name;
    // A function rather than a text, so each file is built in the loop at the end, under the trace
    // that names its case.
    std::function<std::string()> file;
    // The complete list is expected, so a case also fails when one fault sets off a further
    // finding that is not named here.
    std::vector<std::string> report;
    // False where the report holds nothing but notes, as with 52 lines: the game can still play
    // such a file.
    bool problems;
  };
  const Case cases[] = {
      {"a missing number",
       [] {
         Lines lines = goodLines();
         lines[2].pop_back();
         return joined(lines);
       },
       {"line 3: the line holds 144 numbers, 1 missing: " + kQuiltIs},
       true},
      {"an extra number",
       [] {
         Lines lines = goodLines();
         // The added number is the 146th, and the report points at it as the first one beyond a
         // full quilt.
         lines[2].push_back("7");
         return joined(lines);
       },
       {"line 3, number 146: the line holds 146 numbers, 1 too many: " + kQuiltIs},
       true},
      {"a fraction",
       [] { return editedNumber(2, 10, "2.5"); },
       {"line 2, number 10: '2.5' is not a whole number"},
       true},
      {"an exponent",
       [] { return editedNumber(2, 10, "1E1"); },
       {"line 2, number 10: '1E1' is not written as a whole number (write 10)"},
       true},
      {"letters",
       [] { return editedNumber(2, 10, "x7"); },
       {"line 2, number 10: 'x7' is not a number"},
       true},
      {"a colour above 15",
       [] { return editedNumber(4, 2, "16"); },
       {"line 4, number 2: colour 16 (row 1, column 1) is outside 0-15"},
       true},
      {"a negative colour",
       [] { return editedNumber(4, 145, "-1"); },
       {"line 4, number 145: colour -1 (row 12, column 12) is outside 0-15"},
       true},
      {"points above 999",
       [] { return editedNumber(1, 1, "1000"); },
       {"line 1, number 1: points 1000 are outside 0-999"},
       true},
      {"a blank line",
       [] {
         Lines lines = goodLines();
         lines.insert(lines.begin() + 5, std::vector<std::string>{});
         return joined(lines);
       },
       {"line 6: the line is blank: the game reads it as a number 0 and every later number shifts",
        "note: line 51 is never read: the game plays the first 50"},
       true},
      {"fewer than 50 quilts",
       [] { return joined(goodLines(49)); },
       {"the file holds 49 quilt lines, the game needs 50: it ends when it tries to read quilt 50"},
       true},
      {"lines after the 50th",
       [] { return joined(goodLines(52)); },
       {"note: lines 51-52 are never read: the game plays the first 50"},
       false},
      {"line ends of LF only",
       [] { return joined(goodLines(), "\n"); },
       {"50 line(s) end in LF only, the first is line 1: the game needs CR LF line ends and would "
        "run these lines together"},
       true},
      {"a carriage return alone",
       [] {
         std::string text =
             joined(goodLines(8)) + joined(goodLines(1), "\r") + joined(goodLines(41));
         return text;
       },
       {"note: line 9: the line ends in CR without LF; the game reads it, but the layout asks for "
        "CR LF"},
       false},
      {"a doubled comma",
       [] {
         std::string text = joined(goodLines());
         return text.replace(text.find(' ', text.find("\r\n") + 2), 1, ",,");
       },
       {"line 2, number 2: an empty number (a comma right after another): the game reads it as 0",
        "line 2, number 146: the line holds 146 numbers, 1 too many: " + kQuiltIs},
       true},
      {"a comma at the end of a line",
       [] {
         // The comma goes in just before the first CR LF. It opens one more, empty number, so this
         // line too counts 146 and gets two findings.
         std::string text = joined(goodLines());
         return text.replace(text.find("\r\n"), 0, ",");
       },
       {"line 1, number 146: a comma ends the line: the game reads one more number there, a 0",
        "line 1, number 146: the line holds 146 numbers, 1 too many: " + kQuiltIs},
       true},
      {"a tab between numbers",
       [] {
         // The tab replaces the blank between the points and the first colour. As it separates
         // nothing, the two become one item, and the line is left with 144.
         std::string text = joined(goodLines());
         return text.replace(text.find(' '), 1, "\t");
       },
       {"line 1, number 1: '" + goodLines(1)[0][0] + "<tab>" + goodLines(1)[0][1] +
            "' holds a tab, which does not separate numbers: use blanks or commas",
        "line 1: the line holds 144 numbers, 1 missing: " + kQuiltIs},
       true},
      {"a quilt some mixes cannot finish",
       [] {
         Lines lines = goodLines();
         ColourGrid distinct = distinctPatches();
         for (int row = 1; row <= kGridSize; ++row)
           for (int column = 1; column <= kGridSize; ++column)
             lines[6][1 + (row - 1) * kGridSize + column - 1] =
                 std::to_string(distinct.at(row, column));
         return joined(lines);
       },
       {"line 7: some mixes of this quilt cannot be finished: with the patch at row 1, column 1 as "
        "the spare, no two patches left on the board are alike; repeat a patch"},
       true},
      {"a Ctrl-Z after line 30",
       [] { return joined(goodLines(30)) + '\x1a' + joined(goodLines(20)); },
       {"note: a Ctrl-Z (character 26) after line 30 ends the data: the game reads nothing after "
        "it",
        "the file holds 30 quilt lines, the game needs 50: it ends when it tries to read quilt 31"},
       true},
      {"an empty file",
       [] { return std::string(); },
       {"the file holds 0 quilt lines, the game needs 50: it ends when it tries to read quilt 1"},
       true},
      {"a single quilt line",
       [] { return joined(goodLines(1)); },
       {"the file holds 1 quilt line, the game needs 50: it ends when it tries to read quilt 2"},
       true},
      {"a byte-order mark, named once and the rest checked without it",
       [] { return "\xEF\xBB\xBF" + joined(goodLines()); },
       {"line 1, number 1: the file starts with a UTF-8 byte-order mark (bytes EF BB BF), which "
        "the game reads as part of the first number: save the file without it"},
       true},
      {"a terminal's title sequence in a number, escaped",
       [] { return editedNumber(3, 5, "\x1b]2;owned\x07"); },
       {"line 3, number 5: '\\x1b]2;owned\\x07' is not a number"},
       true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string content = test.file();
    EXPECT_EQ(report(content), test.report);
    EXPECT_EQ(hasProblems(checkDataFile(content)), test.problems);
  }
}

}  // namespace
}  // namespace tesselor::testing

// Tests for TextScreen: the wrap and scroll rules of the text window, the
// cursor's line-full state, colours, the width switch and the failures that must
// leave the screen as it was.
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "console/failure.h"

namespace tesselor {
namespace {

// ---------------------------------------------------------------- the screen

void expectIllegalFunctionCall(const std::function<void()>& operation) {
  // Only a RuntimeFailure is caught here. Another exception type leaves the helper and fails the
  // test that called it.
  try {
    operation();
    ADD_FAILURE() << "no failure raised";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.code(), kIllegalFunctionCall);
  }
}

// Every cell of the screen, to show that a failed operation touched nothing.
std::vector<Cell> allCells(const TextScreen& screen) {
  std::vector<Cell> cells;
  // Rows and columns count from 1, and the column limit follows the current width, so snapshots
  // taken at different widths also differ in length.
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= screen.width(); ++column) {
      cells.push_back(screen.cell(row, column));
    }
  }
  return cells;
}

std::string blanks(int count) {
  return std::string(count, ' ');
}

// The game's own set-up: 40 columns, 7 on 0, cleared, with each row labelled by
// its number so a scroll shows exactly which rows moved.
class TextScreenTest : public ::testing::Test {
 protected:
  TextScreen screen{40};
  // The parentheses matter: with braces, 40 and 'x' would be read as a list of two characters. The
  // length equals the fixture's width, so one print from column 1 fills a line exactly.
  std::string fullLine = std::string(40, 'x');

  void SetUp() override {
    // The colours come first because clearScreen fills the cells with the current ones. Every test
    // thus starts from blanks in 7 on 0.
    screen.setColours(7, 0);
    screen.clearScreen();
  }

  void labelRows() {
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      // Placing the cursor for each row keeps the labels free of line ends, so labelling rows 24
      // and 25 cannot scroll the window. The cursor is left behind "row25", and tests that depend
      // on its position set it again.
      screen.locate(row, 1);
      screen.printText("row" + std::to_string(row), false);
    }
  }

  std::string label(int row) { return "row" + std::to_string(row); }
  std::string rowStart(int row, std::size_t length = 5) {
    return screen.rowText(row).substr(0, length);
  }
  // A column one past the width, 41 here or 81 on the wide screen, is the line-full state: the
  // last column is written and the wrap is still pending.
  void expectCursor(int row, int column) {
    EXPECT_EQ(screen.cursorRow(), row);
    EXPECT_EQ(screen.cursorColumn(), column);
  }
  // Needs labelRows first. Each of rows 1 to 23 must now begin with the label of the row below it;
  // row 24 is left to the caller, since what lands there differs between tests.
  void expectWindowScrolledOnce() {
    for (int row = 1; row <= 23; ++row) {
      EXPECT_EQ(screen.rowText(row).substr(0, label(row + 1).size()), label(row + 1)) << row;
    }
  }
};

TEST_F(TextScreenTest, StartsBlankWithHiddenCursorAtTopLeft) {
  // A separate screen is needed because SetUp has already coloured and cleared the fixture's one,
  // which would hide the constructor's own defaults.
  TextScreen fresh{80};
  EXPECT_EQ(fresh.width(), 80);
  EXPECT_EQ(fresh.rowText(25), blanks(80));
  EXPECT_EQ(fresh.cell(25, 80), (Cell{' ', {7, 0, false}}));
  EXPECT_FALSE(fresh.cursorVisible());
  EXPECT_EQ(fresh.cursorRow(), 1);
  EXPECT_EQ(fresh.cursorColumn(), 1);
}

TEST_F(TextScreenTest, FullLineOnRow25WithoutLineEndStaysLineFull) {
  labelRows();
  screen.locate(25, 1);
  screen.printText(fullLine, false);
  EXPECT_EQ(screen.rowText(25), fullLine);
  EXPECT_EQ(rowStart(1, 4), "row1");
  EXPECT_EQ(rowStart(24), "row24");
  expectCursor(25, 41);
}

// Row 24 is the window's last row, so a line end here would scroll. Writing the fortieth character
// must not count as one.
TEST_F(TextScreenTest, FullLineOnRow24WithoutLineEndDoesNotScroll) {
  labelRows();
  screen.locate(24, 1);
  screen.printText(fullLine, false);
  EXPECT_EQ(rowStart(1, 4), "row1");
  expectCursor(24, 41);
}

// Row 23 exposes a doubled line end: the first moves to row 24, and a second would scroll and put
// "row2" on row 1.
TEST_F(TextScreenTest, FullLineOnRow23WithLineEndTakesOneLineEnd) {
  labelRows();
  screen.locate(23, 1);
  screen.printText(fullLine, true);
  expectCursor(24, 1);
  EXPECT_EQ(rowStart(1, 4), "row1");
  EXPECT_EQ(screen.rowText(23), fullLine);
}

TEST_F(TextScreenTest, LineEndOnRow24ScrollsWindowOnly) {
  labelRows();
  // Background 2 is set after labelling, so the blank row that the scroll brings in can be told
  // from the old cells.
  screen.setColours(std::nullopt, 2);
  screen.locate(24, 6);
  // Empty text still carries out its line end when the flag is true.
  screen.printText("", true);
  expectWindowScrolledOnce();
  EXPECT_EQ(screen.rowText(24), blanks(40));
  EXPECT_EQ(screen.cell(24, 1).attribute, (Attribute{7, 2, false}));
  EXPECT_EQ(rowStart(25), "row25");
  expectCursor(24, 1);
}

TEST_F(TextScreenTest, LineEndOnRow25ScrollsWindowAndReturnsToRow24) {
  labelRows();
  screen.locate(25, 6);
  screen.printNumber(5, true);
  expectWindowScrolledOnce();
  EXPECT_EQ(screen.rowText(24), blanks(40));
  // The number is written as " 5 " from column 6, right behind the label, and row 25 keeps it
  // because the scroll leaves that row alone.
  EXPECT_EQ(screen.rowText(25).substr(0, 8), "row25 5 ");
  expectCursor(24, 1);
}

TEST_F(TextScreenTest, CharacterAfterFullRow25WrapsIntoTheWindow) {
  labelRows();
  screen.locate(25, 1);
  screen.printText(fullLine, false);
  // The pending wrap on row 25 is carried out only now: rows 1 to 24 move up and "y" goes to the
  // emptied row 24, not back onto row 25.
  screen.printText("y", false);
  expectWindowScrolledOnce();
  EXPECT_EQ(screen.rowText(24), "y" + blanks(39));
  EXPECT_EQ(screen.rowText(25), fullLine);
  expectCursor(24, 2);
}

TEST_F(TextScreenTest, LongTextAtColumnOneWrapsWithoutFitCheck) {
  screen.locate(3, 1);
  // These 43 characters fit on no line, so moving down first would gain nothing. Forty go on row 3
  // and the last three on row 4.
  screen.printText(fullLine + "abc", false);
  EXPECT_EQ(screen.rowText(3), fullLine);
  EXPECT_EQ(rowStart(4, 4), "abc ");
  expectCursor(4, 4);
}

TEST_F(TextScreenTest, PrintNumberTakesThreeColumnsForFive) {
  screen.locate(1, 9);
  screen.printNumber(5, false);
  // The slice covers columns 8 to 12: the untouched cell on each side and the three characters of
  // " 5 " between them.
  EXPECT_EQ(screen.rowText(1).substr(7, 5), "  5  ");
  expectCursor(1, 12);
}

TEST_F(TextScreenTest, FitCheckCountsTheNumbersTrailingBlank) {
  // From column 38 three columns are left, and " 120 " takes five. The whole number moves to row 6
  // and row 5 stays blank.
  screen.locate(5, 38);
  screen.printNumber(120, false);
  EXPECT_EQ(screen.rowText(5), blanks(40));
  EXPECT_EQ(rowStart(6), " 120 ");
  expectCursor(6, 6);
}

TEST_F(TextScreenTest, TextThatExactlyFitsStaysOnTheLine) {
  // Nine characters from column 32 end in column 40, the last one, which leaves the cursor
  // line-full.
  screen.locate(2, 32);
  screen.printText("123456789", false);
  EXPECT_EQ(screen.rowText(2).substr(31), "123456789");
  expectCursor(2, 41);
}

TEST_F(TextScreenTest, TextOneTooLongMovesToTheNextLineFirst) {
  screen.locate(2, 32);
  // Ten characters from column 32 would need column 41, so the text moves down whole instead of
  // being split.
  screen.printText("1234567890", false);
  EXPECT_EQ(screen.rowText(2), blanks(40));
  EXPECT_EQ(screen.rowText(3).substr(0, 11), "1234567890 ");
}

TEST_F(TextScreenTest, LineFullCursorTakesOneLineEndBeforeMoreText) {
  screen.locate(2, 1);
  screen.printText(fullLine, false);
  screen.printText("ab", false);  // fit check moves on; the wrap must not move again
  EXPECT_EQ(rowStart(3, 3), "ab ");
  expectCursor(3, 3);
}

TEST_F(TextScreenTest, EmptyTextNeverMovesTheCursor) {
  screen.locate(2, 1);
  // The full line matters here: with no column left, a fit check applied to empty text could still
  // cause a move to row 3.
  screen.printText(fullLine, false);
  screen.printText("", false);
  expectCursor(2, 41);
}

TEST_F(TextScreenTest, PrintFormattedWrapsWithoutFitCheckOrLineEnd) {
  screen.locate(7, 39);
  // The field is " 25". Its first two characters fill columns 39 and 40 and the "5" wraps, where
  // printNumber would have moved the whole number down.
  screen.printFormatted("###", 25);
  EXPECT_EQ(screen.rowText(7).substr(38), " 2");
  EXPECT_EQ(rowStart(8, 2), "5 ");
  expectCursor(8, 2);
}

TEST_F(TextScreenTest, PrintFormattedOverflowWritesPercentAndDigits) {
  screen.locate(1, 1);
  screen.printFormatted("###", 1000);
  EXPECT_EQ(rowStart(1, 6), "%1000 ");
  expectCursor(1, 6);
}

TEST_F(TextScreenTest, BlockCharacterIsStoredAsCode219) {
  screen.setColours(12, 0);
  screen.locate(10, 20);
  screen.printText(std::string(2, kBlock), false);
  // The stored code has to be unsigned. Where char is signed, the block character read as a plain
  // char would be -37 (219 - 256).
  EXPECT_EQ(screen.cell(10, 20), (Cell{219, {12, 0, false}}));
  EXPECT_EQ(screen.cell(10, 21).code, 219);
  EXPECT_EQ(screen.rowText(10).substr(19, 2), std::string(2, kBlock));
}

TEST_F(TextScreenTest, ForegroundAbove15BlinksAndBackgroundWrapsAt8) {
  // 16 is taken off a foreground above 15 and turned into the blink flag, so 23 becomes a blinking
  // 7. In the same way background 8 becomes 0 and 11 becomes 3.
  screen.setColours(23, 0);
  screen.locate(1, 1);
  screen.printText("a", false);
  EXPECT_EQ(screen.cell(1, 1).attribute, (Attribute{7, 0, true}));

  screen.setColours(16, 8);
  EXPECT_EQ(screen.currentAttribute(), (Attribute{0, 0, true}));
  screen.setColours(15, 7);
  EXPECT_EQ(screen.currentAttribute(), (Attribute{15, 7, false}));
  screen.setColours(31, 11);
  EXPECT_EQ(screen.currentAttribute(), (Attribute{15, 3, true}));
  // The getters return the numbers as they were set; only the attribute holds the reduced ones.
  EXPECT_EQ(screen.foreground(), 31);
  EXPECT_EQ(screen.background(), 11);
  EXPECT_EQ(screen.cell(1, 1).attribute, (Attribute{7, 0, true})) << "old cells must keep theirs";
}

TEST_F(TextScreenTest, SetColoursKeepsTheOmittedColour) {
  screen.setColours(14, 1);
  screen.setColours(std::nullopt, 3);
  EXPECT_EQ(screen.foreground(), 14);
  EXPECT_EQ(screen.background(), 3);
  screen.setColours(5);
  EXPECT_EQ(screen.foreground(), 5);
  EXPECT_EQ(screen.background(), 3);
}

TEST_F(TextScreenTest, ClearScreenBlanksAll25RowsInCurrentColours) {
  labelRows();
  screen.setColours(7, 3);
  screen.clearScreen();
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    // Unlike a scroll, clearing includes row 25. Checking both ends of each row shows that the
    // colours reach its full width.
    EXPECT_EQ(screen.rowText(row), blanks(40)) << row;
    EXPECT_EQ(screen.cell(row, 1).attribute, (Attribute{7, 3, false})) << row;
    EXPECT_EQ(screen.cell(row, 40).attribute, (Attribute{7, 3, false})) << row;
  }
  expectCursor(1, 1);
}

TEST_F(TextScreenTest, ClearScreenEndsLineFull) {
  screen.locate(25, 1);
  screen.printText(fullLine, false);
  screen.clearScreen();
  expectCursor(1, 1);
}

TEST_F(TextScreenTest, SetWidthToTheSameWidthChangesNothing) {
  labelRows();
  screen.locate(12, 7);
  const auto before = allCells(screen);
  const auto version = screen.version();
  screen.setWidth(40);
  EXPECT_EQ(allCells(screen), before);
  // An unchanged version tells a renderer that there is nothing to redraw, so setting the same
  // width must not raise it.
  EXPECT_EQ(screen.version(), version);
  expectCursor(12, 7);
}

TEST_F(TextScreenTest, SetWidthBlanksWindowInGreyAndRow25InCurrentColours) {
  labelRows();
  screen.setColours(20, 5);
  screen.locate(12, 7, 1);
  screen.setWidth(80);
  EXPECT_EQ(screen.width(), 80);
  for (int row = 1; row <= TextScreen::kWindowRows; ++row) {
    EXPECT_EQ(screen.rowText(row), blanks(80)) << row;
    EXPECT_EQ(screen.cell(row, 80).attribute, (Attribute{7, 0, false})) << row;
  }
  EXPECT_EQ(screen.rowText(25), blanks(80));
  // Foreground 20 is a blinking 4. Row 25 takes it with background 5, while the window rows above
  // ignore the current colours and get 7 on 0.
  EXPECT_EQ(screen.cell(25, 80).attribute, (Attribute{4, 5, true}));
  expectCursor(1, 1);
  EXPECT_EQ(screen.foreground(), 20);
  EXPECT_EQ(screen.background(), 5);
  EXPECT_TRUE(screen.cursorVisible());
}

TEST_F(TextScreenTest, WideScreenWrapsAtColumn80) {
  screen.setWidth(80);
  screen.locate(1, 41);
  // Starting at column 41, the forty characters end in column 80, so column 81 is this width's
  // line-full state.
  screen.printText(fullLine, false);
  expectCursor(1, 81);
  screen.locate(1, 80);
  expectCursor(1, 80);
}

TEST_F(TextScreenTest, SetWidthTheHostCannotShowFailsAndKeepsTheScreen) {
  std::vector<int> asked;
  // The lambda refers to a local vector, while the screen holding it belongs to the fixture and
  // outlives the test body. TearDown must therefore not change the width.
  screen.setWidthCheck([&](int columns) {
    asked.push_back(columns);
    return columns == 40;
  });
  labelRows();
  screen.locate(9, 3);
  const auto before = allCells(screen);
  const auto version = screen.version();

  for (int columns : {80, 50, 0, -40}) {
    SCOPED_TRACE(columns);
    expectIllegalFunctionCall([&] { screen.setWidth(columns); });
    EXPECT_EQ(screen.width(), 40);
    EXPECT_EQ(allCells(screen), before);
    EXPECT_EQ(screen.version(), version);
    expectCursor(9, 3);
  }
  // The host is asked about 80 alone. The widths 50, 0 and -40 are refused before the check is
  // called.
  EXPECT_EQ(asked, std::vector<int>{80});
}

TEST_F(TextScreenTest, SetWidthWithoutHostCheckAcceptsBothWidths) {
  screen.setWidth(80);
  EXPECT_EQ(screen.width(), 80);
  screen.setWidth(40);
  EXPECT_EQ(screen.width(), 40);
  expectIllegalFunctionCall([&] { screen.setWidth(25); });
  EXPECT_EQ(screen.width(), 40);
}

TEST_F(TextScreenTest, LocateKeepsOmittedRowOrColumn) {
  screen.locate(10, 20);
  screen.locate(std::nullopt, 5);
  expectCursor(10, 5);
  screen.locate(3);
  expectCursor(3, 5);
  screen.locate(std::nullopt, std::nullopt, 1);
  expectCursor(3, 5);
  EXPECT_TRUE(screen.cursorVisible());
  screen.locate(std::nullopt, std::nullopt, 0);
  EXPECT_FALSE(screen.cursorVisible());
}

TEST_F(TextScreenTest, LocateEndsLineFullEvenWhenColumnIsOmitted) {
  screen.locate(4, 1);
  screen.printText(fullLine, false);
  // Keeping column 41 would make the next character wrap to row 7. The omitted column therefore
  // falls back to 40, and "z" lands in the last cell of row 6.
  screen.locate(6);
  expectCursor(6, 40);
  screen.printText("z", false);
  EXPECT_EQ(screen.rowText(6).substr(39), "z");
  EXPECT_EQ(screen.rowText(7), blanks(40));
}

struct BadLocate {
  std::optional<int> row, column, show;
};

TEST_F(TextScreenTest, LocateOutsideTheScreenFailsAndKeepsTheCursor) {
  screen.locate(2, 1);
  screen.printText(fullLine, false);  // line-full must survive a failed locate
  // Several cases pair one bad argument with good ones, such as {5, 5, 3} or {30, omitted, 1}.
  // They hold only if all three arguments are checked before the cursor moves or is shown. Column
  // 41 is refused as an argument although cursorColumn can return it.
  const std::vector<BadLocate> cases = {{0, 1, std::nullopt},
                                        {26, 1, std::nullopt},
                                        {1, 0, std::nullopt},
                                        {1, 41, std::nullopt},
                                        {std::nullopt, 41, {}},
                                        {1, 1, 2},
                                        {1, 1, -1},
                                        {30, std::nullopt, 1},
                                        {5, 5, 3}};
  for (const BadLocate& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row.value_or(-99) << "," << c.column.value_or(-99) << ","
                                      << c.show.value_or(-99));
    expectIllegalFunctionCall([&] { screen.locate(c.row, c.column, c.show); });
    expectCursor(2, 41);
    EXPECT_FALSE(screen.cursorVisible());
  }
}

TEST_F(TextScreenTest, SetColoursOutOfRangeFailsAndKeepsTheColours) {
  screen.setColours(14, 2);
  // {7, 99} checks that a legal foreground is not applied when the background is bad. Leaving out
  // both colours is a failure as well.
  const std::vector<std::pair<std::optional<int>, std::optional<int>>> cases = {
      {32, 0},
      {-1, 0},
      {0, 16},
      {0, -1},
      {40, std::nullopt},
      {std::nullopt, 16},
      {std::nullopt, std::nullopt},
      {7, 99}};
  for (const auto& colours : cases) {
    expectIllegalFunctionCall([&] { screen.setColours(colours.first, colours.second); });
    EXPECT_EQ(screen.foreground(), 14);
    EXPECT_EQ(screen.background(), 2);
  }
  screen.setColours(31, 15);  // the limits themselves are legal
  EXPECT_EQ(screen.foreground(), 31);
  EXPECT_EQ(screen.background(), 15);
}

TEST_F(TextScreenTest, VersionGoesUpOnEveryCellOrWidthChange) {
  // The entries run in this order on one screen. The scroll pushes the only printed row off the
  // top, so clearScreen meets cells that are already blank and must raise the version all the
  // same.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"printText", [&] { screen.printText("a", false); }},
      {"printNumber", [&] { screen.printNumber(1, false); }},
      {"printFormatted", [&] { screen.printFormatted("###", 1); }},
      {"scroll",
       [&] {
         screen.locate(24, 1);
         screen.printText("", true);
       }},
      {"clearScreen", [&] { screen.clearScreen(); }},
      {"setWidth", [&] { screen.setWidth(80); }},
  };
  for (const auto& [name, change] : changes) {
    const auto before = screen.version();
    change();
    EXPECT_GT(screen.version(), before) << name;
  }
}

// What a renderer relies on to look at changed rows only: every change marks
// its rows with the new version, and writing what is already there is none.
TEST_F(TextScreenTest, RowVersionsMarkTheRowsEachChangeTouched) {
  // Returns the rows whose version passed the screen's version from before the change. No row may
  // be newer than the screen itself, or a renderer that remembers the screen's version would miss
  // or repeat rows.
  auto rowsChangedBy = [&](const std::function<void()>& change) {
    const auto before = screen.version();
    change();
    std::vector<int> rows;
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      if (screen.rowVersion(row) > before) {
        EXPECT_LE(screen.rowVersion(row), screen.version()) << row;
        rows.push_back(row);
      }
    }
    return rows;
  };
  auto print = [&](int row, int column, const char* text) {
    screen.locate(row, column);
    screen.printText(text, false);
  };
  EXPECT_EQ(rowsChangedBy([&] { print(3, 38, "abc"); }), (std::vector<int>{3}));
  // Forty of the 42 characters fill row 4 and two wrap, so both rows are marked. The temporary
  // string lives until the print call returns.
  EXPECT_EQ(rowsChangedBy([&] { print(4, 1, std::string(42, 'w').c_str()); }),
            (std::vector<int>{4, 5}));
  EXPECT_EQ(rowsChangedBy([&] { print(7, 1, "xy"); }), (std::vector<int>{7}));

  const auto version = screen.version();
  // Moving the cursor and writing the same characters in the same colours leaves the version
  // alone. After the colour change below, the same text does count, because the cells' attributes
  // differ.
  EXPECT_TRUE(rowsChangedBy([&] { print(7, 1, "xy"); }).empty());
  EXPECT_EQ(screen.version(), version);
  screen.setColours(kYellow, kBlue);
  EXPECT_EQ(rowsChangedBy([&] { print(7, 1, "xy"); }), (std::vector<int>{7}));

  std::vector<int> window(TextScreen::kWindowRows);
  std::iota(window.begin(), window.end(), 1);
  // A scroll marks all 24 window rows, including those that were blank both before and after it;
  // clearScreen adds row 25.
  EXPECT_EQ(rowsChangedBy([&] {
              screen.locate(24, 1);
              screen.printText("", true);
            }),
            window);
  window.push_back(TextScreen::kRows);
  EXPECT_EQ(rowsChangedBy([&] { screen.clearScreen(); }), window);
  EXPECT_THROW(screen.rowVersion(0), std::out_of_range);
  EXPECT_THROW(screen.rowVersion(26), std::out_of_range);
}

TEST_F(TextScreenTest, CellAccessOffTheScreenIsRejected) {
  // A position outside the screen raises std::out_of_range here, not the RuntimeFailure that
  // locate gives for the same numbers.
  EXPECT_THROW(screen.cell(0, 1), std::out_of_range);
  EXPECT_THROW(screen.cell(1, 41), std::out_of_range);
  EXPECT_THROW(screen.rowText(26), std::out_of_range);
}

}  // namespace
}  // namespace tesselor

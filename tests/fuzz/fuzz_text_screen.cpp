// Fuzz target: TextScreen driven by any sequence of its operations with any
// arguments. Each call is judged before it is made: it fails (code 5) exactly when
// its arguments break the screen's rules, and a failed call changes nothing. The
// cursor is followed by a small model of the wrap and line-end rules, and the
// colours, the cursor and every cell's attribute stay in range throughout.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/number_forms.h"
#include "console/text_screen.h"
#include "tests/fuzz/fuzz_check.h"

namespace tesselor {
namespace {

// Replays arbitrary bytes as a run of screen operations and holds a TextScreen to an independent
// account of its rules. The entry point reads one setup byte, builds a ScreenDriver and lets it
// take steps until the input is used up, checking ranges after each step and the cells once at the
// end. A step draws its arguments from the same stream, works out the expected outcome from the
// state before the call, makes the call and compares. Refusals go through callJudged, unchanged
// state through Snapshot, and printing through CursorModel, so the expectation has to be taken
// before the screen is touched.
constexpr int kMaxTextLength = 100;

// A screen argument: mostly near the valid ranges, sometimes any int at all.
int anyInt(FuzzedDataProvider& in) {
  // One draw in eight gives any int at all; the rest fall in -3 to 85, which reaches just past
  // both ends of the row, column, colour and width ranges.
  if (in.ConsumeIntegralInRange(0, 7) == 0) return in.ConsumeIntegral<int>();
  return in.ConsumeIntegralInRange(-3, 85);
}

std::optional<int> maybeInt(FuzzedDataProvider& in) {
  // An empty result stands for an argument left out, which the screen treats differently from any
  // number.
  if (in.ConsumeBool()) return std::nullopt;
  return anyInt(in);
}

// Every float bit pattern (NaN, infinities, denormals) as well as game-like values.
float anyFloat(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      // Copying the bits with memcpy builds the float without breaking the aliasing rules, so NaNs
      // and infinities turn up as readily as ordinary values.
      auto bits = in.ConsumeIntegral<std::uint32_t>();
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 1:
      return static_cast<float>(in.ConsumeIntegralInRange(-20000, 20000));
    case 2:
      // Eighths are exact in binary, so this yields true ties such as 4 / 8 = 0.5, where the
      // rounding of the formatted form matters.
      return static_cast<float>(in.ConsumeIntegralInRange(-20000, 20000)) / 8.0f;
    default:
      return in.ConsumeFloatingPoint<float>();
  }
}

// The cursor as the wrap and line-end rules move it, without the cells.
struct CursorModel {
  // The fields stand in the order cursorOf fills them by position; reordering them would silently
  // swap row and column.
  int width;
  int row;
  // Runs from 1 to width + 1. The extra place means the line is full and the wrap is still owed.
  int column;

  // From the last window row, and also from row 25 below it, the cursor ends on the last window
  // row, since the window scrolls instead of moving down.
  void lineEnd() {
    column = 1;
    if (row < TextScreen::kWindowRows)
      ++row;
    else
      row = TextScreen::kWindowRows;
  }
  void put() {
    // The wrap is paid just before the next character, not after the last one. At width 40, the
    // character that fills column 40 leaves the cursor at 41 on the same row; one more goes to
    // column 1 of the next row and leaves the cursor at 2.
    if (column > width) lineEnd();
    ++column;
  }
  void print(std::size_t length, bool fitCheck, bool withLineEnd) {
    // At width 40 and column 38 there are 3 places left, so 3 characters stay on the line and 4
    // move to the next one first. At column 41 nothing is left, so any text that isn't empty
    // moves.
    const int left = width - column + 1;
    // Text starting in column 1 is never moved down, even when longer than a line, as that would
    // only leave an empty row. The cast keeps the comparison signed.
    if (fitCheck && column != 1 && static_cast<long>(length) > left) lineEnd();
    for (std::size_t i = 0; i < length; ++i) put();
    // After text that exactly fills the line this moves down one row, not two, because the owed
    // wrap is dropped when the column returns to 1.
    if (withLineEnd) lineEnd();
  }
};

CursorModel cursorOf(const TextScreen& screen) {
  return {screen.width(), screen.cursorRow(), screen.cursorColumn()};
}

struct Snapshot {
  int width, row, column;
  bool visible;
  int foreground, background;
  std::vector<Cell> cells;
  // Compares the cells as well, so both snapshots must be taken with the same withCells choice or
  // they differ for that reason alone.
  bool operator==(const Snapshot&) const = default;
};

// With the cells, or (much cheaper, for calls that never touch them) without.
Snapshot snapshot(const TextScreen& screen, bool withCells = true) {
  Snapshot s{screen.width(),
             screen.cursorRow(),
             screen.cursorColumn(),
             screen.cursorVisible(),
             screen.foreground(),
             screen.background(),
             {}};
  if (!withCells) return s;
  for (int row = 1; row <= TextScreen::kRows; ++row)
    for (int column = 1; column <= screen.width(); ++column)
      s.cells.push_back(screen.cell(row, column));
  return s;
}

// Runs one call that may fail; the failure must be exactly the one the rules call for.
template <typename Call>
bool callJudged(const char* name, bool shouldFail, Call call) {
  // Only RuntimeFailure is caught; any other exception escapes and ends the run. The result is
  // true when the call went through, which tells the caller whether to check for the new state or
  // for the old one.
  try {
    call();
  } catch (const RuntimeFailure& failure) {
    FUZZ_CHECK(failure.code() == kIllegalFunctionCall, "%s raised code %d", name, failure.code());
    FUZZ_CHECK(shouldFail, "%s failed on arguments the rules accept", name);
    return false;
  }
  FUZZ_CHECK(!shouldFail, "%s accepted arguments the rules refuse", name);
  return true;
}

// The attribute counts too: a space in the wrong colours does not pass as blank.
bool rowIsBlank(const TextScreen& screen, int row, Attribute attribute) {
  for (int column = 1; column <= screen.width(); ++column)
    if (!(screen.cell(row, column) == Cell{' ', attribute})) return false;
  return true;
}

class ScreenDriver {
 public:
  ScreenDriver(FuzzedDataProvider& in, int width, bool shows40, bool shows80)
      : in_(in), screen_(width) {
    // Any width other than 40 gets the answer for 80, so a request for 50 may pass this check. The
    // screen itself must still refuse it, as setWidth below expects.
    screen_.setWidthCheck([=](int columns) { return columns == 40 ? shows40 : shows80; });
    shows40_ = shows40;
    shows80_ = shows80;
  }

  void step() {
    // This draw takes a byte whenever one is left, so every step shortens the input and the
    // caller's loop ends.
    switch (in_.ConsumeIntegralInRange(0, 6)) {
      case 0:
        return setWidth();
      case 1:
        return clearScreen();
      case 2:
        return locate();
      case 3:
        return setColours();
      case 4:
        return printText();
      case 5:
        return printNumber();
      default:
        return printFormatted();
    }
  }

  void checkInvariants() const {
    const int width = screen_.width();
    FUZZ_CHECK(width == 40 || width == 80, "width %d", width);
    FUZZ_CHECK(screen_.cursorRow() >= 1 && screen_.cursorRow() <= TextScreen::kRows, "row %d",
               screen_.cursorRow());
    // Column width + 1 is legal here: it is the full line whose wrap is still owed.
    FUZZ_CHECK(screen_.cursorColumn() >= 1 && screen_.cursorColumn() <= width + 1, "column %d",
               screen_.cursorColumn());
    // The screen's colours have a wider range than a cell's: foregrounds of 16 and up ask for
    // blinking, and checkCells holds the stored values to 15 and 7.
    FUZZ_CHECK(screen_.foreground() >= 0 && screen_.foreground() <= 31, "fg %d",
               screen_.foreground());
    FUZZ_CHECK(screen_.background() >= 0 && screen_.background() <= 15, "bg %d",
               screen_.background());
  }

  void checkCells() const {
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      for (int column = 1; column <= screen_.width(); ++column) {
        const Attribute a = screen_.cell(row, column).attribute;
        FUZZ_CHECK(a.foreground <= 15 && a.background <= 7, "cell (%d,%d) attribute %d/%d", row,
                   column, a.foreground, a.background);
      }
    }
  }

 private:
  void setWidth() {
    // Half the draws pick 40 or 80 outright, since anyInt alone would seldom hit a width that is
    // accepted.
    const int columns = in_.ConsumeBool() ? (in_.ConsumeBool() ? 40 : 80) : anyInt(in_);
    const bool refused = !((columns == 40 && shows40_) || (columns == 80 && shows80_));
    const Snapshot before = snapshot(screen_);
    // The call is made first in either case. A refusal and a request for the width already set
    // share one rule: nothing changes, not even the cells or the cursor.
    if (!callJudged("setWidth", refused, [&] { screen_.setWidth(columns); }) ||
        columns == before.width) {
      FUZZ_CHECK(snapshot(screen_) == before, "setWidth(%d) changed the screen", columns);
      return;
    }
    FUZZ_CHECK(screen_.cursorRow() == 1 && screen_.cursorColumn() == 1, "cursor after setWidth");
    FUZZ_CHECK(screen_.foreground() == before.foreground &&
                   screen_.background() == before.background &&
                   screen_.cursorVisible() == before.visible,
               "setWidth changed colours or cursor visibility");
    // A real change blanks the window rows in plain 7 on 0 whatever the current colours are, while
    // the bottom row takes the current attribute.
    for (int row = 1; row <= TextScreen::kWindowRows; ++row)
      FUZZ_CHECK(rowIsBlank(screen_, row, Attribute{7, 0, false}), "row %d after setWidth", row);
    FUZZ_CHECK(rowIsBlank(screen_, TextScreen::kRows, screen_.currentAttribute()),
               "row 25 after setWidth");
  }

  void clearScreen() {
    screen_.clearScreen();
    // Unlike a width change, clearing gives the current attribute to all the rows, the bottom one
    // included.
    for (int row = 1; row <= TextScreen::kRows; ++row)
      FUZZ_CHECK(rowIsBlank(screen_, row, screen_.currentAttribute()), "row %d after clear", row);
    FUZZ_CHECK(screen_.cursorRow() == 1 && screen_.cursorColumn() == 1, "cursor after clear");
  }

  void locate() {
    const auto row = maybeInt(in_);
    const auto column = maybeInt(in_);
    const auto show = maybeInt(in_);
    // Leaving out all three arguments is accepted. Row 25 is accepted too, though it lies outside
    // the window, and this is how later printing comes to start there.
    const bool refused = (row && (*row < 1 || *row > 25)) ||
                         (column && (*column < 1 || *column > screen_.width())) ||
                         (show && *show != 0 && *show != 1);
    const Snapshot before = snapshot(screen_, false);
    const std::uint64_t version = screen_.version();
    if (!callJudged("locate", refused, [&] { screen_.locate(row, column, show); })) {
      FUZZ_CHECK(snapshot(screen_, false) == before && screen_.version() == version,
                 "failed locate changed the screen");
      return;
    }
    FUZZ_CHECK(screen_.cursorRow() == row.value_or(before.row), "locate row");
    // A cursor waiting at column 41 of 40 is brought back to 40 when no column is given, so locate
    // cancels an owed wrap.
    const int keptColumn = std::min(before.column, before.width);
    FUZZ_CHECK(screen_.cursorColumn() == column.value_or(keptColumn), "locate column");
    FUZZ_CHECK(screen_.cursorVisible() == (show ? *show == 1 : before.visible), "locate show");
  }

  void setColours() {
    const auto foreground = maybeInt(in_);
    const auto background = maybeInt(in_);
    // Giving neither colour is refused, unlike a locate with no arguments.
    const bool refused = (!foreground && !background) ||
                         (foreground && (*foreground < 0 || *foreground > 31)) ||
                         (background && (*background < 0 || *background > 15));
    const int oldForeground = screen_.foreground();
    const int oldBackground = screen_.background();
    // The result isn't needed, because the checks below choose between old and new values by the
    // same refused flag.
    callJudged("setColours", refused, [&] { screen_.setColours(foreground, background); });
    FUZZ_CHECK(
        screen_.foreground() == (refused ? oldForeground : foreground.value_or(oldForeground)),
        "foreground after setColours");
    FUZZ_CHECK(
        screen_.background() == (refused ? oldBackground : background.value_or(oldBackground)),
        "background after setColours");
    const Attribute a = screen_.currentAttribute();
    // Foreground 20 is stored as colour 4 with blink, and background 9 as 1.
    FUZZ_CHECK(a.foreground == screen_.foreground() % 16 &&
                   a.background == screen_.background() % 8 &&
                   a.blink == (screen_.foreground() >= 16),
               "current attribute");
  }

  std::vector<Cell> bottomRow() const {
    std::vector<Cell> cells;
    for (int column = 1; column <= screen_.width(); ++column)
      cells.push_back(screen_.cell(TextScreen::kRows, column));
    return cells;
  }

  // Row 25 is outside the text window: only writing that starts on it changes it.
  template <typename Print>
  void printKeepingRow25(Print print) {
    // Has to be read before printing, which may move the cursor off the row.
    const bool startsOnRow25 = screen_.cursorRow() == TextScreen::kRows;
    const std::vector<Cell> before = bottomRow();
    print();
    if (!startsOnRow25) FUZZ_CHECK(bottomRow() == before, "row 25 changed by writing above it");
  }

  // Writing never fails; the cursor lands where the rules put it, and without a
  // line end the last character written sits just left of it.
  void printed(const std::string& written, CursorModel expected, bool lineEnd) {
    FUZZ_CHECK(screen_.cursorRow() == expected.row && screen_.cursorColumn() == expected.column,
               "cursor at (%d,%d), rules say (%d,%d), after %zu characters", screen_.cursorRow(),
               screen_.cursorColumn(), expected.row, expected.column, written.size());
    // With nothing written there is no last character, and after a line end the cursor is in
    // column 1 with no cell to its left. Otherwise the column is at least 2.
    if (written.empty() || lineEnd) return;
    const Cell& last = screen_.cell(screen_.cursorRow(), screen_.cursorColumn() - 1);
    FUZZ_CHECK(
        last == (Cell{static_cast<std::uint8_t>(written.back()), screen_.currentAttribute()}),
        "last character written");
  }

  void printText() {
    // From column 1, 100 characters at width 40 cover two full rows and 20 places of a third, so
    // long texts wrap more than once.
    const std::string text = in_.ConsumeRandomLengthString(kMaxTextLength);
    const bool lineEnd = in_.ConsumeBool();
    CursorModel expected = cursorOf(screen_);
    expected.print(text.size(), true, lineEnd);
    printKeepingRow25([&] { screen_.printText(text, lineEnd); });
    printed(text, expected, lineEnd);
  }

  void printNumber() {
    const float value = anyFloat(in_);
    const bool lineEnd = in_.ConsumeBool();
    const std::string form = plainNumberForm(value);
    // The form is judged on its own first, then serves as the text whose length and last character
    // the screen must show.
    checkPlainForm(value, form);
    CursorModel expected = cursorOf(screen_);
    expected.print(form.size(), true, lineEnd);
    printKeepingRow25([&] { screen_.printNumber(value, lineEnd); });
    printed(form, expected, lineEnd);
  }

  void printFormatted() {
    const std::string format(in_.ConsumeBool() ? 3 : 4, '#');
    const float value = anyFloat(in_);
    const std::string form = formattedNumberForm(format, value);
    checkFormattedForm(format.size(), value, form);
    CursorModel expected = cursorOf(screen_);
    // No fit check here: a formatted number that reaches the edge is split across two rows, where
    // a plain one would move down whole.
    expected.print(form.size(), false, false);
    printKeepingRow25([&] { screen_.printFormatted(format, value); });
    printed(form, expected, false);
  }

  // The plain form reads back as the value to 7 significant digits, between a
  // sign place and one trailing blank.
  static void checkPlainForm(float value, const std::string& form) {
    FUZZ_CHECK(form.size() >= 3 && form.back() == ' ', "plain form \"%s\"", form.c_str());
    if (std::isnan(value)) return;  // a NaN's sign bit means nothing
    // Negative zero is not below zero, so it takes a blank in the sign place.
    FUZZ_CHECK(form[0] == (value < 0 ? '-' : ' '), "sign place of \"%s\"", form.c_str());
    if (std::isinf(value)) return;
    const std::string body = form.substr(1, form.size() - 2);
    std::size_t digits = 0;
    // Exponent digits are left out of the count. Without an 'E', find gives npos and the whole
    // body is counted.
    for (char c : body.substr(0, body.find('E')))
      if (c >= '0' && c <= '9') ++digits;
    FUZZ_CHECK(digits >= 1 && digits <= 7, "digits in \"%s\"", form.c_str());
    char* end = nullptr;
    const double back = std::strtod(body.c_str(), &end);
    FUZZ_CHECK(*end == '\0', "plain form \"%s\" is not a number", form.c_str());
    const double magnitude = std::fabs(static_cast<double>(value));
    // Half a unit in the seventh digit is at most 5e-7 of the value, reached near 1.000000; the
    // small excess allows for double arithmetic. Zero gets no tolerance and must read back as
    // zero.
    FUZZ_CHECK(std::fabs(back - magnitude) <= magnitude * 5.0000001e-7, "\"%s\" for %.9g",
               form.c_str(), magnitude);
  }

  static void checkFormattedForm(std::size_t k, float value, const std::string& form) {
    const double rounded = std::round(static_cast<double>(value));
    // The limit also keeps the cast to long long in range; NaN and infinity have no expected text
    // here.
    if (!std::isfinite(rounded) || std::fabs(rounded) > 1e15) return;
    const std::string written = std::to_string(static_cast<long long>(rounded));
    // With k = 3, 7 gives two blanks and "7", -12 just fits, and 1234 becomes "%1234". Ties round
    // away from zero, so 2.5 is written as 3. A number more than 4 characters too long is not
    // judged.
    if (written.size() <= k) {
      FUZZ_CHECK(form == std::string(k - written.size(), ' ') + written, "\"%s\" for %.9g",
                 form.c_str(), value);
    } else if (written.size() <= k + 4) {
      FUZZ_CHECK(form == "%" + written, "\"%s\" for %.9g", form.c_str(), value);
    }
  }

  // Held by reference, so the provider must outlive the driver.
  FuzzedDataProvider& in_;
  TextScreen screen_;
  bool shows40_ = true;
  bool shows80_ = true;
};

}  // namespace
}  // namespace tesselor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto setup = in.ConsumeIntegral<std::uint8_t>();
  // Mostly a display that shows both widths; sometimes one that refuses one of them.
  // The starting width is always one the display shows.
  const int width = (setup & 1) ? 80 : 40;
  // Setup 0x03 starts at 80 with 40 refused, and 0x04 starts at 40 with 80 refused. Empty input
  // reads as 0: width 40, both widths shown and no steps.
  const bool shows40 = width == 40 || (setup & 0x0e) != 0x02;
  const bool shows80 = width == 80 || (setup & 0x0e) != 0x04;
  tesselor::ScreenDriver driver(in, width, shows40, shows80);
  while (in.remaining_bytes() > 0) {
    driver.step();
    driver.checkInvariants();
  }
  driver.checkCells();
  return 0;
}

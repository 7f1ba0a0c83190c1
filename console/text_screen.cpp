// TextScreen: the cell model with its cursor, colours, wrap and scroll rules, and
// the two number forms the screen (and the progress file) write numbers in.
#include "console/text_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "console/failure.h"

namespace tesselor {

namespace {

constexpr int kNarrowWidth = 40;
constexpr int kWideWidth = 80;
constexpr int kSignificantDigits = 7;
constexpr int kFixedExponentLimit = 7;  // beyond 10^7 or below 10^-7 goes scientific
constexpr Attribute kWidthSwitchBlank{7, 0, false};
// Game values are always finite; these only keep a stray overflow readable.
constexpr const char* kNotANumberText = "NAN";
constexpr const char* kInfinityText = "INF";

bool isScreenWidth(int columns) {
  return columns == kNarrowWidth || columns == kWideWidth;
}

// A magnitude rounded to the significant digits: digits * 10^exponent, where
// digits has no trailing zeros (zero is "0" with exponent 0).
struct RoundedDecimal {
  std::string digits;
  int exponent = 0;
};

// The exact decimal expansion of a float has at most 113 significant digits, so
// printing 121 of them is exact and the digit after the kept ones is the true one.
// That makes the half-up rounding exact too, with no double-rounding surprises.
RoundedDecimal roundToSignificantDigits(float magnitude) {
  if (magnitude == 0) return {"0", 0};
  char text[160];
  std::snprintf(text, sizeof text, "%.120e", static_cast<double>(magnitude));
  std::string mantissa;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') mantissa += *p;
  }
  int firstDigitExponent = std::atoi(p + 1);

  std::string kept = mantissa.substr(0, kSignificantDigits);
  if (mantissa[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++firstDigitExponent;
    } else {
      ++kept[i];
    }
  }
  int exponent = firstDigitExponent - (kSignificantDigits - 1);
  while (kept.size() > 1 && kept.back() == '0') {
    kept.pop_back();
    ++exponent;
  }
  return {kept, exponent};
}

std::string fixedNotation(const RoundedDecimal& d) {
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (e >= 0) return d.digits + std::string(e, '0');
  if (n + e > 0) return d.digits.substr(0, n + e) + "." + d.digits.substr(n + e);
  return "." + std::string(-(n + e), '0') + d.digits;
}

std::string scientificNotation(const RoundedDecimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const int firstDigitExponent = d.exponent + static_cast<int>(d.digits.size()) - 1;
  std::string exponentDigits = std::to_string(std::abs(firstDigitExponent));
  if (exponentDigits.size() < 2) exponentDigits.insert(0, "0");
  return text + "E" + (firstDigitExponent < 0 ? "-" : "+") + exponentDigits;
}

std::string magnitudeDigits(float magnitude) {
  if (std::isnan(magnitude)) return kNotANumberText;
  if (std::isinf(magnitude)) return kInfinityText;
  RoundedDecimal d = roundToSignificantDigits(magnitude);
  const int n = static_cast<int>(d.digits.size());
  bool fixed = d.exponent >= -kFixedExponentLimit && d.exponent <= kFixedExponentLimit &&
               n + d.exponent <= kSignificantDigits;
  return fixed ? fixedNotation(d) : scientificNotation(d);
}

// The whole number nearest the value, halves away from zero, as "-" and digits.
std::string wholeNumberText(float value) {
  double rounded = std::round(static_cast<double>(value));
  if (rounded == 0) return "0";  // also catches -0 from small negatives
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", rounded);
  return text;
}

}  // namespace

std::string plainNumberForm(float value) {
  std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  return sign + magnitudeDigits(std::fabs(value)) + " ";
}

std::string formattedNumberForm(std::string_view format, float value) {
  const std::size_t fieldWidth = format.size();
  std::string written = wholeNumberText(value);
  // Too wide for the field: the "%" marks the overflow, and nothing is cut off.
  if (written.size() > fieldWidth) return "%" + written;
  return std::string(fieldWidth - written.size(), ' ') + written;
}

TextScreen::TextScreen(int columns) : width_(columns) {
  if (!isScreenWidth(columns)) throw std::invalid_argument("TextScreen width must be 40 or 80");
  cells_.assign(static_cast<std::size_t>(kRows * width_), Cell{});
}

void TextScreen::setWidth(int columns) {
  if (!isScreenWidth(columns) || (widthCheck_ && !widthCheck_(columns))) {
    raiseFailure(kIllegalFunctionCall);
  }
  if (columns == width_) return;
  width_ = columns;
  cells_.assign(static_cast<std::size_t>(kRows * width_), Cell{});
  for (int row = 1; row <= kWindowRows; ++row) fillRow(row, kWidthSwitchBlank);
  fillRow(kRows, currentAttribute());
  row_ = 1;
  column_ = 1;
  ++version_;
}

void TextScreen::clearScreen() {
  for (int row = 1; row <= kRows; ++row) fillRow(row, currentAttribute());
  row_ = 1;
  column_ = 1;
  ++version_;
}

void TextScreen::locate(std::optional<int> row, std::optional<int> column,
                        std::optional<int> showCursor) {
  if (row && (*row < 1 || *row > kRows)) raiseFailure(kIllegalFunctionCall);
  if (column && (*column < 1 || *column > width_)) raiseFailure(kIllegalFunctionCall);
  if (showCursor && *showCursor != 0 && *showCursor != 1) raiseFailure(kIllegalFunctionCall);
  const bool wasVisible = cursorVisible_;
  row_ = row.value_or(row_);
  // A kept line-full column becomes the last column, where the cursor is shown.
  column_ = column.value_or(std::min(column_, width_));
  if (showCursor) cursorVisible_ = *showCursor == 1;
  // A shown cursor is part of the picture, so its moves count as changes.
  if (cursorVisible_ || wasVisible) ++version_;
}

void TextScreen::setColours(std::optional<int> foreground, std::optional<int> background) {
  if (!foreground && !background) raiseFailure(kIllegalFunctionCall);
  if (foreground && (*foreground < 0 || *foreground > 31)) raiseFailure(kIllegalFunctionCall);
  if (background && (*background < 0 || *background > 15)) raiseFailure(kIllegalFunctionCall);
  foreground_ = foreground.value_or(foreground_);
  background_ = background.value_or(background_);
}

Attribute TextScreen::currentAttribute() const {
  return Attribute{static_cast<std::uint8_t>(foreground_ % 16),
                   static_cast<std::uint8_t>(background_ % 8), foreground_ >= 16};
}

void TextScreen::printText(std::string_view text, bool lineEnd) {
  const int columnsLeft = width_ - column_ + 1;
  if (column_ != 1 && static_cast<int>(text.size()) > columnsLeft) this->lineEnd();
  for (char code : text) putChar(code);
  if (lineEnd) this->lineEnd();
}

void TextScreen::printNumber(float value, bool lineEnd) {
  printText(plainNumberForm(value), lineEnd);
}

void TextScreen::printFormatted(std::string_view format, float value) {
  for (char code : formattedNumberForm(format, value)) putChar(code);
}

const Cell& TextScreen::cell(int row, int column) const {
  return cells_[indexOf(row, column)];
}

std::string TextScreen::rowText(int row) const {
  indexOf(row, 1);  // rejects a row off the screen
  std::string text;
  text.reserve(static_cast<std::size_t>(width_));
  for (int column = 1; column <= width_; ++column) {
    text += static_cast<char>(cell(row, column).code);
  }
  return text;
}

void TextScreen::lineEnd() {
  column_ = 1;
  if (row_ < kWindowRows) {
    ++row_;
    return;
  }
  scrollWindow();
  row_ = kWindowRows;  // from row 25 the cursor comes back into the window
}

void TextScreen::scrollWindow() {
  const auto rowCells = static_cast<std::ptrdiff_t>(width_);
  auto windowEnd = cells_.begin() + kWindowRows * rowCells;
  std::move(cells_.begin() + rowCells, windowEnd, cells_.begin());
  fillRow(kWindowRows, currentAttribute());
  ++version_;
}

// The wrap waits for the next character, so a line that ends exactly in the last
// column does not scroll until something more is written.
void TextScreen::putChar(char code) {
  if (column_ > width_) lineEnd();
  at(row_, column_) = Cell{static_cast<std::uint8_t>(code), currentAttribute()};
  ++column_;
  ++version_;
}

void TextScreen::fillRow(int row, Attribute attribute) {
  for (int column = 1; column <= width_; ++column) at(row, column) = Cell{' ', attribute};
}

std::size_t TextScreen::indexOf(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > width_) {
    throw std::out_of_range("TextScreen cell outside the screen");
  }
  return static_cast<std::size_t>((row - 1) * width_ + (column - 1));
}

Cell& TextScreen::at(int row, int column) {
  return cells_[indexOf(row, column)];
}

}  // namespace tesselor

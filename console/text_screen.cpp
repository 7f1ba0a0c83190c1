// TextScreen: the cell model with its cursor, colours, wrap and scroll rules.
#include "console/text_screen.h"

#include <algorithm>
#include <stdexcept>

#include "console/failure.h"
#include "console/number_forms.h"

namespace tesselor {

namespace {

constexpr Attribute kWidthSwitchBlank{kLightGrey, kBlack, false};
bool isScreenWidth(int columns) {
  return columns == kNarrowWidth || columns == kWideWidth;
}

}  // namespace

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
  if (foreground && (*foreground < 0 || *foreground >= kBlink + kColourCount)) {
    raiseFailure(kIllegalFunctionCall);
  }
  if (background && (*background < 0 || *background >= kColourCount)) {
    raiseFailure(kIllegalFunctionCall);
  }
  foreground_ = foreground.value_or(foreground_);
  background_ = background.value_or(background_);
}

Attribute TextScreen::currentAttribute() const {
  return Attribute{static_cast<std::uint8_t>(foreground_ % kColourCount),
                   static_cast<std::uint8_t>(background_ % kBackgroundCount),
                   foreground_ >= kBlink};
}

void TextScreen::printText(std::string_view text, bool lineEnd) {
  const int columnsLeft = width_ - column_ + 1;
  if (column_ != 1 && static_cast<int>(text.size()) > columnsLeft) this->lineEnd();
  putText(text);
  if (lineEnd) this->lineEnd();
}

void TextScreen::printNumber(float value, bool lineEnd) {
  printText(plainNumberForm(value), lineEnd);
}

void TextScreen::printFormatted(std::string_view format, float value) {
  putText(formattedNumberForm(format, value));
}

const Cell& TextScreen::cell(int row, int column) const {
  return cells_[indexOf(row, column)];
}

std::uint64_t TextScreen::rowVersion(int row) const {
  indexOf(row, 1);  // rejects a row off the screen
  return rowVersions_[static_cast<std::size_t>(row - 1)];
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
  for (int row = 1; row < kWindowRows; ++row) rowChanged(row);
  fillRow(kWindowRows, currentAttribute());
  ++version_;
}

// The wrap waits for the next character, so a line that ends exactly in the last
// column does not scroll until something more is written.
void TextScreen::putText(std::string_view text) {
  while (!text.empty()) {
    if (column_ > width_) lineEnd();
    const auto room = static_cast<std::size_t>(width_ - column_ + 1);
    const std::string_view run = text.substr(0, room);
    putRun(run);
    text.remove_prefix(run.size());
  }
}

// Characters that fit on the cursor's row, in the current colours: a move
// redraws a few cells and blanks rows that are mostly blank already, so the
// cells are compared in one pass and the row counts as changed once.
void TextScreen::putRun(std::string_view run) {
  Cell* cell = &at(row_, column_);
  const Attribute attribute = currentAttribute();
  bool changed = false;
  for (char code : run) {
    const Cell written{static_cast<std::uint8_t>(code), attribute};
    // Writing what a cell already shows is no change to draw.
    if (!(*cell == written)) {
      *cell = written;
      changed = true;
    }
    ++cell;
  }
  column_ += static_cast<int>(run.size());
  if (!changed) return;
  rowChanged(row_);
  ++version_;
}

void TextScreen::fillRow(int row, Attribute attribute) {
  for (int column = 1; column <= width_; ++column) at(row, column) = Cell{' ', attribute};
  rowChanged(row);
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

// TextScreen: the 25-row colour character screen the whole game draws on. It is
// the single source of truth for what is on screen; the host terminal only
// mirrors it. Owns the cells, the cursor (with its line-full state), the current
// colours and the text window (rows 1-24).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/colours.h"

namespace tesselor {

inline constexpr char kBlock = static_cast<char>(219);  // code page 437 full block

// The two widths of the screen model, in columns.
inline constexpr int kNarrowWidth = 40;
inline constexpr int kWideWidth = 80;

struct Attribute {
  std::uint8_t foreground = kLightGrey;  // 0-15
  std::uint8_t background = kBlack;      // 0-7
  bool blink = false;
  bool operator==(const Attribute&) const = default;
};

struct Cell {
  std::uint8_t code = ' ';
  Attribute attribute;
  // One load and compare: the renderer and every write compare cells by the
  // row, and the member-wise form compares and branches byte by byte.
  bool operator==(const Cell& other) const { return bits() == other.bits(); }

 private:
  std::uint32_t bits() const {
    std::uint32_t value;
    std::memcpy(&value, this, sizeof value);
    return value;
  }
};
static_assert(sizeof(Cell) == 4 && std::has_unique_object_representations_v<Cell>);

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kWindowRows = 24;

  // The host tells whether it can show a width at all; setWidth fails otherwise.
  using WidthCheck = std::function<bool(int columns)>;

  explicit TextScreen(int columns = kWideWidth);
  void setWidthCheck(WidthCheck check) { widthCheck_ = std::move(check); }

  // The operations the game uses. Bad arguments raise failure 5.
  void setWidth(int columns);
  void clearScreen();
  void locate(std::optional<int> row, std::optional<int> column = std::nullopt,
              std::optional<int> showCursor = std::nullopt);
  void setColours(std::optional<int> foreground, std::optional<int> background = std::nullopt);
  void printText(std::string_view text, bool lineEnd);
  void printNumber(float value, bool lineEnd);
  void printFormatted(std::string_view format, float value);

  // Read side, for the host terminal and the tests.
  int width() const { return width_; }
  const Cell& cell(int row, int column) const;  // 1-based
  // Every cell, row by row, width() to a row: for a whole-screen pass.
  std::span<const Cell> cells() const { return cells_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }  // width + 1 when line-full
  bool cursorVisible() const { return cursorVisible_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  Attribute currentAttribute() const;
  // Text of one row (codes as bytes, 219 as kBlock), for tests and the exit echo.
  std::string rowText(int row) const;
  // Goes up on every change of cells or width, so a renderer can skip idle frames.
  std::uint64_t version() const { return version_; }
  // The version at which a row's cells last changed (1-based), so a renderer
  // can look only at the rows changed since the version it drew.
  std::uint64_t rowVersion(int row) const;

 private:
  void lineEnd();
  void scrollWindow();
  void putText(std::string_view text);
  void putRun(std::string_view run);
  void fillRow(int row, Attribute attribute);
  // Every change ends by raising version_ once, so its rows get the version
  // it will end with.
  void rowChanged(int row) { rowVersions_[static_cast<std::size_t>(row - 1)] = version_ + 1; }
  std::size_t indexOf(int row, int column) const;  // 1-based; throws out_of_range
  Cell& at(int row, int column);

  int width_;
  std::vector<Cell> cells_;
  int row_ = 1;
  int column_ = 1;
  bool cursorVisible_ = false;  // the game never shows it
  int foreground_ = kLightGrey;
  int background_ = kBlack;
  std::uint64_t version_ = 0;
  std::array<std::uint64_t, kRows> rowVersions_{};
  WidthCheck widthCheck_;
};

}  // namespace tesselor

// The exit screen: a cyan box with a green shadow, the save report at its top and
// the key prompt at its foot.
#include "game/exit_screen.h"

namespace tesselor {

namespace {

constexpr int kBlack = 0;
constexpr int kGreen = 2;
constexpr int kCyan = 3;

constexpr int kBoxWidth = 30;
constexpr int kBoxTop = 4;
constexpr int kBoxBottom = 19;
constexpr int kBoxLeft = 6;
constexpr int kTextColumn = 8;
constexpr int kReportRow = 5;
constexpr int kPromptRow = 18;
// From the text column to the box's right edge.
constexpr std::size_t kReportWidth = kBoxLeft + kBoxWidth - kTextColumn;

constexpr std::string_view kSavedText = "Your game has been saved..";
constexpr std::string_view kNotSavedText = "Game NOT saved:";
constexpr std::string_view kPromptText = "Press any key to goto DOS...";

void drawBox(TextScreen& screen, int top, int left, int background) {
  screen.setColours(kBlack, background);
  const std::string blanks(kBoxWidth, ' ');
  for (int row = top; row <= top + (kBoxBottom - kBoxTop); ++row) {
    screen.locate(row, left);
    screen.printText(blanks, false);
  }
}

void printAt(TextScreen& screen, int row, std::string_view text) {
  screen.locate(row, kTextColumn);
  screen.printText(text, false);
}

}  // namespace

SaveReport savedReport() {
  return {std::string(kSavedText), ""};
}

SaveReport notSavedReport(std::string_view reason) {
  std::string oneLine = std::string(kNotSavedText) + " " + std::string(reason);
  if (oneLine.size() <= kReportWidth) return {oneLine, ""};
  return {std::string(kNotSavedText), std::string(reason.substr(0, kReportWidth))};
}

void showExitScreen(Console& console, const SaveReport& report) {
  TextScreen& screen = console.screen;
  screen.setColours(std::nullopt, kBlack);
  screen.clearScreen();
  // The green box one row down and one column right shows as the cyan box's shadow.
  drawBox(screen, kBoxTop + 1, kBoxLeft + 1, kGreen);
  drawBox(screen, kBoxTop, kBoxLeft, kCyan);
  printAt(screen, kReportRow, report.first);
  if (!report.second.empty()) printAt(screen, kReportRow + 1, report.second);
  printAt(screen, kPromptRow, kPromptText);
  console.keyboard.nextKey();
}

}  // namespace tesselor

// The exit screen: a cyan box with a green shadow, the save report at its top and
// the key prompt at its foot.
#include "game/exit_screen.h"

#include "console/colours.h"
#include "game/screen_shapes.h"

namespace tesselor {

namespace {

constexpr Box kBox{4, 6, 30, 16};
constexpr int kTextColumn = 8;
constexpr int kReportRow = 5;
constexpr int kPromptRow = 18;
// From the text column to the box's right edge.
constexpr std::size_t kReportWidth = kBox.left + kBox.width - kTextColumn;

constexpr std::string_view kSavedText = "Your game has been saved..";
constexpr std::string_view kNotSavedText = "Game NOT saved:";
constexpr std::string_view kPromptText = "Press any key to goto DOS...";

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
  drawShadowedBox(screen, kBox);
  printAt(screen, kReportRow, report.first);
  if (!report.second.empty()) printAt(screen, kReportRow + 1, report.second);
  printAt(screen, kPromptRow, kPromptText);
  console.keyboard.nextKey();
}

}  // namespace tesselor

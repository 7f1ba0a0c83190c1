// The failure screens and their texts.
#include "game/failure_screens.h"

#include <array>
#include <string>
#include <string_view>

#include "console/colours.h"

namespace tesselor {

namespace {

// Draws the screens of a failed run from fixed text or from the failure passed in. The functions
// only print: they read no key and end nothing, so any wait and the exit status are up to the
// callers.
constexpr int kDisplayTextColumn = 10;
constexpr int kDisplayTitleRow = 10;
constexpr std::string_view kDisplayTitle = "TESSELOR V1.0 - a quilt puzzle";

struct ScreenLine {
  int row;
  std::string_view text;
};
constexpr std::array<ScreenLine, 6> kDisplayLines{{
    {12, "This software is designed to run on IBM and"},
    {13, "compatible PCs with video adapters capable of"},
    {14, "displaying 16 colors and a 40 column width."},
    {15, "An error has been detected indicating an"},
    {16, "incompatible condition with your hardware."},
    {18, "Press any key to return to DOS."},
}};

constexpr ScreenLine kDataFileMissing{10, "TESLR.DAT FILE NOT FOUND"};
constexpr int kDataFileColumn = 5;

}  // namespace

void showIncompatibleDisplay(TextScreen& screen) {
  // No clear comes first, so whatever is already on screen stays around these lines.
  screen.locate(kDisplayTitleRow, kDisplayTextColumn);
  screen.printText(kDisplayTitle, false);
  for (const ScreenLine& line : kDisplayLines) {
    screen.locate(line.row, kDisplayTextColumn);
    screen.printText(line.text, true);
  }
}

void showDataFileMissing(TextScreen& screen) {
  // startUp switches to the narrow width, so the wide one has to be set again here.
  screen.setWidth(kWideWidth);
  screen.setColours(kLightGrey, kBlack);
  screen.clearScreen();
  screen.locate(kDataFileMissing.row, kDataFileColumn);
  screen.printText(kDataFileMissing.text, false);
}

void showFailureReport(TextScreen& screen, const RuntimeFailure& failure) {
  screen.setColours(kLightGrey, kBlack);
  screen.clearScreen();
  screen.locate(1, 1);
  // A message M with code 7 prints as "M (code 7)".
  screen.printText(failure.message() + " (code " + std::to_string(failure.code()) + ")", false);
}

}  // namespace tesselor

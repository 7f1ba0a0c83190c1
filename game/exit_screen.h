// The exit screen: the boxed notice that the game has been saved (or why it could
// not be), shown after a quit, waiting for any key.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace tesselor {

// What the box says about the save: one line, or two.
struct SaveReport {
  std::string first;
  std::string second;
};

SaveReport savedReport();
// "Game NOT saved: " and the reason, split over two lines when it does not fit
// the box.
SaveReport notSavedReport(std::string_view reason);

// Draws the screen and waits for any key; the key is dropped.
void showExitScreen(Console& console, const SaveReport& report);

}  // namespace tesselor

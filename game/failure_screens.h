// The screens the program ends on when something fails: the incompatible-display
// screen, the data-file screen and the report of a failure no route can take.
#pragma once

#include "console/failure.h"
#include "console/text_screen.h"

namespace tesselor {

// Drawn in whatever width and colours are current: the display may be the very
// thing that failed.
void showIncompatibleDisplay(TextScreen& screen);

// 80 columns, 7 on 0, and the one line naming the missing quilt file.
void showDataFileMissing(TextScreen& screen);

// The failure's message and code on a cleared screen, in 7 on 0.
void showFailureReport(TextScreen& screen, const RuntimeFailure& failure);

}  // namespace tesselor

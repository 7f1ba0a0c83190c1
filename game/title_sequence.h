// The title sequence: the splash lines, a framed quilt of random blocks, the name
// laid over its diagonal, the version and credit, and the wait for any key.
#pragma once

#include "console/console.h"

namespace tesselor {

// Expects a blank 40-column screen in 7 on 0; leaves it cleared in 7 on 0. Draws
// exactly 36 random numbers.
void runTitleSequence(Console& console);

}  // namespace tesselor

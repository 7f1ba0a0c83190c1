// The text of the model's last screen, printed to the shell once the terminal is
// restored, so a closing message stays readable after the program has ended.
#pragma once

#include <string>

#include "console/text_screen.h"

namespace tesselor::host {

// One line per row with text, trailing blanks dropped, the full block as a
// blank; blank rows above the first text and below the last dropped, a run of
// them between two texts one empty line. An all-blank screen gives "".
std::string screenEcho(const TextScreen& screen);

}  // namespace tesselor::host

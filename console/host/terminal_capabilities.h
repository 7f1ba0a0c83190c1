// What the terminal's terminfo entry says, asked before and around curses.
// (Kept apart: term.h defines macros named after every capability.)
#pragma once

#include <string>

namespace tesselor::host {

// Whether $TERM on stdout has at least 8 colours. Asked before curses starts,
// so a terminal without colours never sees the alternate screen flash by.
bool terminalHasColours();

// Attributes off, cursor shown, main screen back, as the current terminal spells
// them: what a crash handler writes. Needs curses (or setupterm) running.
std::string crashResetString();

}  // namespace tesselor::host

// What the terminal's terminfo entry says, asked before and around curses.
// (Kept apart: term.h defines macros named after every capability.)
#pragma once

#include <optional>
#include <string>

namespace tesselor::host {

// How many colours $TERM has on stdout, or nothing when terminfo knows no such
// terminal (TERM unset or misspelt, or its entry not installed). Asked before
// curses starts, so a terminal without colours never sees the alternate screen
// flash by.
std::optional<int> terminalColours();

// Attributes off, cursor shown, main screen back, as the current terminal spells
// them: what a crash handler writes. Needs curses (or setupterm) running.
std::string crashResetString();

// Makes curses paint coloured blanks itself instead of erasing with the current
// background. Many terminals that claim back-colour-erase do not do it (tmux
// with TERM=xterm-256color is common), and the frames and status line then lose
// their colour at the ends of rows. Costs a few bytes on full-row changes only.
void distrustBackColourErase();

}  // namespace tesselor::host

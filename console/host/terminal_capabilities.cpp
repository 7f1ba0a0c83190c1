// Terminfo queries: colours, and the reset string for a crash.
#include "console/host/terminal_capabilities.h"

#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace tesselor::host {

std::optional<int> terminalColours() {
  int error = 0;
  // Given an error pointer, setupterm returns on failure instead of exiting the process.
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return std::nullopt;
  const int colours = tigetnum(const_cast<char*>("colors"));
  del_curterm(cur_term);
  return colours;
}

std::string crashResetString() {
  std::string reset;
  for (const char* name : {"sgr0", "cnorm", "rmcup"}) {
    const char* capability = tigetstr(const_cast<char*>(name));
    // Null means the terminal lacks the capability, -1 that it is no string capability.
    if (capability && capability != reinterpret_cast<char*>(-1)) reset += capability;
  }
  return reset;
}

void distrustBackColourErase() {
  // A term.h macro for a field of cur_term, which must exist by now.
  back_color_erase = FALSE;
}

}  // namespace tesselor::host

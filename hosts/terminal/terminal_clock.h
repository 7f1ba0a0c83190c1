// The speaker's clock on the real terminal. Waiting for a tone to end is a pause
// of the terminal's, so keys typed meanwhile are read (and dropped once the
// keyboard buffer is full) and a signal ends the wait at once.
#pragma once

#include "console/speaker.h"
#include "hosts/terminal/terminal.h"

namespace tesselor::host {

class TerminalClock : public SteadyClock {
 public:
  explicit TerminalClock(HostTerminal& terminal) : terminal_(terminal) {}
  // May throw HostInterrupt, as the terminal's pauses do.
  void sleepUntil(double t) override;

 private:
  HostTerminal& terminal_;
};

}  // namespace tesselor::host

// Tone waits as terminal pauses.
#include "console/host/terminal_clock.h"

#include <chrono>

namespace tesselor::host {

void TerminalClock::sleepUntil(double t) {
  const std::chrono::duration<double> left(t - now());
  if (left.count() > 0) terminal_.pause(std::chrono::ceil<std::chrono::milliseconds>(left));
}

}  // namespace tesselor::host

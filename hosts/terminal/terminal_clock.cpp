// Tone waits as terminal pauses.
#include "hosts/terminal/terminal_clock.h"

#include <chrono>

namespace tesselor::host {

void TerminalClock::sleepUntil(double t) {
  const std::chrono::duration<double> left(t - now());
  if (left.count() <= 0) return;
  terminal_.pause(std::chrono::ceil<std::chrono::milliseconds>(left));
  terminal_.finishPause();  // the tone waits here, not at the next frame
}

}  // namespace tesselor::host

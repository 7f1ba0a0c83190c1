// The web host's time: pauses and the speaker's waits as browser timers that
// suspend the program, ended early when the page is leaving.
#pragma once

#include <chrono>

#include "console/timing.h"

namespace tesselor::web {

// Sleeps (suspended) for the duration; throws HostInterrupt when the page is leaving.
void browserSleep(std::chrono::milliseconds duration);

// The local time of day from the page's clock: the C library's local time would
// bring the browser's time-zone rules into the program for the same figure.
float browserSecondsSinceMidnight();

class BrowserClock : public SpeakerClock {
 public:
  double now() override;
  void sleepUntil(double t) override;
};

}  // namespace tesselor::web

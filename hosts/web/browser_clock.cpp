// Browser timers for the pauses and the speaker.
#include "hosts/web/browser_clock.h"

#include <emscripten.h>

#include "hosts/web/browser.h"
#include "hosts/web/page_life.h"

namespace tesselor::web {

namespace {

// A sleep the page ends early for a keep goes on to its end afterwards.
void sleepFor(double milliseconds) {
  const double end = emscripten_get_now() + milliseconds;
  afterWait();
  while (milliseconds > 0 && tesselor_sleep(milliseconds) != 0) {
    afterWait();
    milliseconds = end - emscripten_get_now();
  }
  afterWait();
}

}  // namespace

void browserSleep(std::chrono::milliseconds duration) {
  sleepFor(static_cast<double>(duration.count()));
}

float browserSecondsSinceMidnight() {
  const int hundredths = tesselor_time_of_day();
  const int seconds = hundredths / 100;
  return secondsFromTimeOfDay(seconds / 3600, seconds / 60 % 60, seconds % 60, hundredths % 100);
}

double BrowserClock::now() {
  return emscripten_get_now() / 1000.0;
}

void BrowserClock::sleepUntil(double t) {
  sleepFor((t - now()) * 1000.0);
}

}  // namespace tesselor::web

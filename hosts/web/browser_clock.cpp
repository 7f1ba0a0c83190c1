// Browser timers for the pauses and the speaker.
#include "hosts/web/browser_clock.h"

#include <emscripten.h>

#include "hosts/web/browser.h"
#include "hosts/web/browser_keys.h"

namespace tesselor::web {

void browserSleep(std::chrono::milliseconds duration) {
  checkLeaving();
  tesselor_sleep(static_cast<double>(duration.count()));
  checkLeaving();
}

double BrowserClock::now() {
  return emscripten_get_now() / 1000.0;
}

void BrowserClock::sleepUntil(double t) {
  checkLeaving();
  const double milliseconds = (t - now()) * 1000.0;
  if (milliseconds > 0) tesselor_sleep(milliseconds);
  checkLeaving();
}

}  // namespace tesselor::web

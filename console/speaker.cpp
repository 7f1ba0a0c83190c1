// The tone queue's timing and checks, and the real monotonic clock it runs on.
#include "console/speaker.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "console/failure.h"
#include "console/presenter.h"

namespace tesselor {

namespace {

constexpr int kLowestPitch = 37;
// The generator's divider cannot go higher; anything above is refused like a
// pitch that is too low, not silently clamped.
constexpr int kHighestPitch = 32767;
// Durations that round to 65536 ticks or more do not fit the tone counter.
constexpr float kTickLimit = 65535.5f;

void checkTone(int frequency, float ticks) {
  const bool rest = frequency == 0;
  const bool audible = frequency >= kLowestPitch && frequency <= kHighestPitch;
  if (!rest && !audible) raiseFailure(kIllegalFunctionCall);
  // Written so that a NaN duration is refused too.
  if (!(ticks >= 0.0f && ticks < kTickLimit)) raiseFailure(kIllegalFunctionCall);
}

constexpr long kNanosPerSecond = 1'000'000'000L;

}  // namespace

double SteadyClock::now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / kNanosPerSecond;
}

void SteadyClock::sleepUntil(double t) {
  if (!(t > 0)) return;
  timespec deadline{};
  double whole = 0;
  const double fraction = std::modf(t, &whole);
  deadline.tv_sec = static_cast<time_t>(whole);
  deadline.tv_nsec = std::min(static_cast<long>(fraction * kNanosPerSecond), kNanosPerSecond - 1);
  // clock_nanosleep returns the error number itself; with an absolute deadline
  // a signal only means sleeping again for the rest.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

void Speaker::playTone(int frequency, float ticks) {
  checkTone(frequency, ticks);
  presenter_.finishPause();
  const double now = clock_.now();
  if (ticks == 0.0f) {
    sink_.stop();
    busyUntil_ = now;
    return;
  }
  const double seconds = ticks / kTicksPerSecond;
  const double start = std::max(now, busyUntil_);
  busyUntil_ = start + seconds;
  // The sink gets the tone before the wait, so it follows the sounding one
  // without a gap whatever the device's buffering; the call still returns only
  // when the tone starts.
  sink_.play(frequency, seconds);
  if (start > now) {
    presenter_.present();
    clock_.sleepUntil(start);
  }
}

}  // namespace tesselor

// The tone queue's timing and checks.
#include "console/speaker.h"

#include <algorithm>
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

}  // namespace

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

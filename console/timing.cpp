// The monotonic clock, the fixed pauses, the time of day and the random number
// generator.
#include "console/timing.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "console/presenter.h"

namespace tesselor {

namespace {

constexpr std::uint32_t kStateMask = 0xFFFFFF;   // the generator keeps 24 bits
constexpr std::uint32_t kMultiplier = 16598013;  // 0xFD43FD
constexpr std::uint32_t kIncrement = 12820163;   // 0xC39EC3
constexpr float kStateRange = 16777216.0f;       // 2^24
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

void Pauses::shortPause() {
  presenter_.present();
  sleep_(kShortPause);
}

void Pauses::longPause() {
  presenter_.present();
  sleep_(kLongPause);
}

void sleepFor(std::chrono::milliseconds duration) {
  // An absolute deadline on the monotonic clock, so a signal that cuts the
  // sleep short only resumes it and never stretches the pause.
  SteadyClock clock;
  clock.sleepUntil(clock.now() + std::chrono::duration<double>(duration).count());
}

float secondsFromTimeOfDay(int hours, int minutes, int seconds, int hundredths) {
  const long total = ((hours * 60L + minutes) * 60L + seconds) * 100L + hundredths;
  // The double quotient is within 2^-36 of the exact value, while a decimal of
  // hundredths below 86400 is never closer than 1/6400 to a point halfway
  // between two floats, so rounding the double to float rounds the exact value.
  return static_cast<float>(static_cast<double>(total) / 100.0);
}

float secondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return secondsFromTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec, hundredths);
}

void RandomSource::seed(float value) {
  // memcpy rather than std::bit_cast: the web build's library lacks bit_cast.
  const double wide = value;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &wide, sizeof bits);
  const std::uint32_t w2 = (bits >> 32) & 0xFFFF;
  const std::uint32_t w3 = (bits >> 48) & 0xFFFF;
  state_ = ((w2 ^ w3) << 8) | (state_ & 0xFF);
}

float RandomSource::nextRandom() {
  const std::uint64_t next = static_cast<std::uint64_t>(state_) * kMultiplier + kIncrement;
  state_ = static_cast<std::uint32_t>(next) & kStateMask;
  return static_cast<float>(state_) / kStateRange;
}

int randomWhole(float r, int m) {
  // In float the product can round up to m itself; in double it is exact.
  return static_cast<int>(std::floor(static_cast<double>(r) * m)) + 1;
}

}  // namespace tesselor

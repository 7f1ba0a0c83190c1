// The monotonic clock, the two fixed pauses, the time of day and the random numbers.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace tesselor {

class Presenter;

inline constexpr std::chrono::milliseconds kShortPause{50};
inline constexpr std::chrono::milliseconds kLongPause{3 * kShortPause};

// A monotonic clock: the speaker's timing runs on one (tests give it a fake), and
// sleepFor on the real one.
class SpeakerClock {
 public:
  virtual ~SpeakerClock() = default;
  virtual double now() = 0;               // seconds, monotonic
  virtual void sleepUntil(double t) = 0;  // never spins
};

class SteadyClock : public SpeakerClock {
 public:
  double now() override;
  void sleepUntil(double t) override;
};

// Pauses sleep (never spin); keys typed meanwhile wait in the terminal's input.
class Pauses {
 public:
  using Sleep = std::function<void(std::chrono::milliseconds)>;
  Pauses(Presenter& presenter, Sleep sleep) : presenter_(presenter), sleep_(std::move(sleep)) {}
  void shortPause();
  void longPause();

 private:
  Presenter& presenter_;
  Sleep sleep_;
};

// Sleeps the whole time, also across signals that interrupt the sleep.
void sleepFor(std::chrono::milliseconds duration);

// Local time of day in seconds since midnight, with hundredths, rounded to float.
float secondsSinceMidnight();

// The clock value of a time of day: the exact sum rounded once to float, so
// 12:00:00.05 gives the float nearest to 43200.05.
float secondsFromTimeOfDay(int hours, int minutes, int seconds, int hundredths);

class RandomSource {
 public:
  static constexpr std::uint32_t kInitialState = 327680;  // 0x050000
  void seed(float value);
  float nextRandom();
  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = kInitialState;
};

// floor(r * m) + 1, computed exactly: 1..m for 0 <= r < 1.
int randomWhole(float r, int m);

}  // namespace tesselor

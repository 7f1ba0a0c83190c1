// Speaker: the tone queue and its timing. playTone waits only for the tone before
// it, then starts its own and returns. The timing runs on an injectable clock, so
// it is the same with or without a sound device, and tests drive it with a fake.
#pragma once

#include "console/timing.h"

namespace tesselor {

class Presenter;

inline constexpr double kTicksPerSecond = 18.2;

// Where the sound goes: the real audio device, silence, or a test recorder.
class ToneSink {
 public:
  virtual ~ToneSink() = default;
  // Appends a tone (frequency 0: a rest) right after whatever the sink still plays.
  virtual void play(int frequency, double seconds) = 0;
  // Silences the sink at once and drops everything queued.
  virtual void stop() = 0;
};

class SilentSink : public ToneSink {
 public:
  void play(int, double) override {}
  void stop() override {}
};

class Speaker {
 public:
  Speaker(ToneSink& sink, SpeakerClock& clock, Presenter& presenter)
      : sink_(sink), clock_(clock), presenter_(presenter) {}
  // Failure 5 for frequencies 1-36 or below 0, negative durations, and durations
  // that round to 65536 ticks or more. Duration 0 stops at once and empties the queue.
  void playTone(int frequency, float ticks);

 private:
  ToneSink& sink_;
  SpeakerClock& clock_;
  Presenter& presenter_;
  double busyUntil_ = 0;  // when the tone last started ends
};

}  // namespace tesselor

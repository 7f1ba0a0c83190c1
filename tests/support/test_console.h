// An in-memory console for game tests: scripted keys, a recording speaker on a
// fake clock, counted pauses, a fixed clock value and in-memory files.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/file_channels.h"
#include "console/keyboard.h"
#include "console/presenter.h"
#include "console/speaker.h"
#include "console/text_screen.h"
#include "console/timing.h"
#include "tests/support/memory_file_host.h"

namespace tesselor::testing {

// Keys given in advance. A wait with no key left throws HostInterrupt, so a test
// whose script runs out ends the game the way a closed terminal does.
class ScriptedKeys : public KeySource {
 public:
  std::deque<std::string> keys;
  int waits = 0;
  std::optional<std::string> readKey(bool wait) override {
    if (wait) ++waits;
    if (keys.empty()) {
      if (wait) throw HostInterrupt{};
      return std::nullopt;
    }
    std::string key = keys.front();
    keys.pop_front();
    return key;
  }
  void type(std::string key) { keys.push_back(std::move(key)); }
};

struct Tone {
  int frequency;
  double seconds;
  bool operator==(const Tone&) const = default;
};

class RecordingSink : public ToneSink {
 public:
  std::vector<Tone> tones;
  int stops = 0;
  void play(int frequency, double seconds) override { tones.push_back({frequency, seconds}); }
  void stop() override { ++stops; }
};

class FakeClock : public SpeakerClock {
 public:
  double time = 0;
  double now() override { return time; }
  void sleepUntil(double t) override {
    if (t > time) time = t;
  }
};

struct TestConsole {
  TextScreen screen{80};
  ScriptedKeys keys;
  Keyboard keyboard{keys};
  RecordingSink sink;
  FakeClock fakeClock;
  NullPresenter presenter;
  Speaker speaker{sink, fakeClock, presenter};
  int shortPauses = 0;
  int longPauses = 0;
  Pauses pauses{presenter, [this](std::chrono::milliseconds d) {
                  (d == kLongPause ? longPauses : shortPauses)++;
                  fakeClock.time += std::chrono::duration<double>(d).count();
                }};
  RandomSource random;
  MemoryFileHost files;
  FileChannels channels{files};
  float timeOfDay = 0;
  Console console{
      screen, keyboard, speaker, pauses, random, channels, [this] { return timeOfDay; }};
};

}  // namespace tesselor::testing

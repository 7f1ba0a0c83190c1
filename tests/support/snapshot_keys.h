// A console whose key source keeps a copy of the screen at every wait for a key,
// so a test can look at what the player saw before the game went on (and cleared
// it), and whose key script can end in a signal as well as a vanished terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_console.h"

namespace tesselor::testing {

class SnapshotKeys : public KeySource {
 public:
  SnapshotKeys(const TextScreen& screen, const RandomSource* random)
      : random(random), screen_(screen) {}

  std::deque<std::string> keys;
  std::vector<TextScreen> screens;          // the screen as it stood at each wait
  std::vector<std::uint32_t> randomStates;  // and the random numbers' state then
  const RandomSource* random = nullptr;
  int signalAtEnd = 0;  // HostInterrupt's signal once the keys run out

  std::optional<std::string> readKey(bool wait) override {
    if (wait) {
      screens.push_back(screen_);
      if (random) randomStates.push_back(random->state());
    }
    if (keys.empty()) {
      if (wait) throw HostInterrupt{signalAtEnd};
      return std::nullopt;
    }
    std::string key = keys.front();
    keys.pop_front();
    return key;
  }
  void type(std::initializer_list<std::string> more) { keys.insert(keys.end(), more); }

 private:
  const TextScreen& screen_;
};

struct SnapshotConsole {
  TestConsole base;
  SnapshotKeys keys{base.screen, &base.random};
  Keyboard keyboard{keys};
  Console console{
      base.screen, keyboard, base.speaker, base.pauses, base.random, base.channels, [this] {
        return base.timeOfDay;
      }};
};

}  // namespace tesselor::testing

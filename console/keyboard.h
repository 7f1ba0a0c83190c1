// Keyboard: the player's keys as key texts (console/key_codes.h). Keys typed while
// the game is busy are held in order by the KeySource.
#pragma once

#include <optional>
#include <string>

#include "console/key_codes.h"

namespace tesselor {

// Thrown out of a key wait when the player has left without a key: a hang-up,
// SIGTERM/SIGINT, or the terminal gone. Not a RuntimeFailure: no route handles it;
// the flow saves the quilt in play (if any) and ends.
struct HostInterrupt {
  int signal = 0;  // the signal that ended the game, 0 when the terminal went away
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The oldest waiting key text, or nullopt when none is waiting and wait is false.
  // With wait true it blocks (without spinning) until a key arrives.
  // May throw HostInterrupt.
  virtual std::optional<std::string> readKey(bool wait) = 0;
};

class Keyboard {
 public:
  explicit Keyboard(KeySource& source) : source_(source) {}
  // Never waits: "" when no key is waiting, else the oldest key's text.
  std::string pollKey();
  // Waits; one character: the code, or code 0 for an extended key.
  std::string waitKey();
  // Waits; the whole key text. What a loop of pollKey until non-empty returns,
  // without spinning a core while it waits.
  std::string nextKey();

 private:
  KeySource& source_;
};

}  // namespace tesselor

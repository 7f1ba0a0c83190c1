// Keyboard over a KeySource.
#include "console/keyboard.h"

namespace tesselor {

std::string Keyboard::pollKey() {
  return source_.readKey(false).value_or("");
}

std::string Keyboard::waitKey() {
  std::string key = nextKey();
  // For Up, code 0 then 72, this returns just the 0.
  return key.substr(0, 1);
}

std::string Keyboard::nextKey() {
  for (;;) {
    // A HostInterrupt thrown by readKey also ends this loop.
    if (auto key = source_.readKey(true); key && !key->empty()) return *key;
  }
}

}  // namespace tesselor

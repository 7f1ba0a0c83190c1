// Console: the services the game is given. main.cpp wires the real ones; the
// tests wire in-memory ones.
#pragma once

#include <functional>
#include <string_view>

#include "console/file_channels.h"
#include "console/keyboard.h"
#include "console/speaker.h"
#include "console/text_screen.h"
#include "console/timing.h"

namespace tesselor {

struct Console {
  TextScreen& screen;
  Keyboard& keyboard;
  Speaker& speaker;
  Pauses& pauses;
  RandomSource& random;
  FileChannels& files;
  std::function<float()> clock;  // seconds since midnight
  // The title's credit line, which names the host the game plays on; empty: the
  // terminal's.
  std::string_view credit{};
};

}  // namespace tesselor

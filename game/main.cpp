// The program: the real console (terminal, audio, clock, files in the current
// directory) wired to the game flow. The terminal is restored on every way out.
// The game takes no arguments but --help and --version, which it answers
// before the terminal is touched.
#include <iostream>
#include <span>

#include "console/command_line.h"
#include "console/file_channels.h"
#include "console/host/posix_file_host.h"
#include "console/host/sdl_tone_sink.h"
#include "console/host/signals.h"
#include "console/host/terminal.h"
#include "console/keyboard.h"
#include "console/speaker.h"
#include "console/text_screen.h"
#include "console/timing.h"
#include "game/console.h"
#include "game/flow.h"

namespace {

constexpr const char* kUsage =
    "Usage: tesselor [--help | --version]\n"
    "TESSELOR, a colour quilt puzzle for the terminal: slide the patches with the\n"
    "arrow keys until the board matches the quilt. Esc or Q saves and quits.\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace tesselor;
  std::span<char* const> arguments;
  if (argc > 1) arguments = {argv + 1, static_cast<std::size_t>(argc - 1)};
  if (auto status = answerCommandLine(arguments, kUsage, std::cout, std::cerr)) return *status;
  TextScreen screen(kWideWidth);
  // The terminal first: it keeps library messages off the screen before the
  // audio device is opened.
  host::HostTerminal terminal(screen);
  host::SdlToneSink sink;
  SteadyClock clock;
  Speaker speaker(sink, clock, terminal);
  // Idle means idle: the audio device is let go while the game waits for a key.
  terminal.setIdleHook([&sink] { return sink.releaseWhenSilent(); });
  Pauses pauses(terminal, [&terminal](std::chrono::milliseconds d) { terminal.pause(d); });
  Keyboard keyboard(terminal);
  RandomSource random;
  PosixFileHost fileHost;
  FileChannels files(fileHost);
  // A read of a file far bigger than the game's own gives way to a hang-up.
  files.setLongReadCheck([] {
    if (const int signal = host::interruptSignal()) throw HostInterrupt{signal};
  });
  Console console{screen, keyboard, speaker, pauses, random, files, secondsSinceMidnight};
  int status = runGame(console);
  terminal.finish();
  return status;
}

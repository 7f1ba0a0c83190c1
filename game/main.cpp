// The program: the real console (terminal, audio, clock, files in the current
// directory) wired to the game flow. The terminal is restored on every way out.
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

int main() {
  using namespace tesselor;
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

// The program: the real console (terminal, audio, clock, files in the current
// directory) wired to the game flow. The terminal is restored on every way out.
// The game takes no arguments but --help and --version, which it answers
// before the terminal is touched; a second game in the same folder is refused
// before it too.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <sstream>

#include "console/command_line.h"
#include "console/console.h"
#include "console/file_channels.h"
#include "console/keyboard.h"
#include "console/speaker.h"
#include "console/text_screen.h"
#include "console/timing.h"
#include "files/progress_file.h"
#include "game/flow.h"
#include "game/leaving_note.h"
#include "hosts/posix/draft_sweep.h"
#include "hosts/posix/folder_lock.h"
#include "hosts/posix/posix_file_host.h"
#include "hosts/terminal/game_folder.h"
#include "hosts/terminal/sdl_tone_sink.h"
#include "hosts/terminal/signals.h"
#include "hosts/terminal/standard_descriptors.h"
#include "hosts/terminal/terminal.h"
#include "hosts/terminal/terminal_clock.h"

namespace {

constexpr int kExitAnswerLost = 1;
constexpr int kExitFolderTaken = 1;
constexpr const char* kFolderTaken = "tesselor: a game is already running in ";

constexpr const char* kUsage =
    "Usage: tesselor [--help | --version]\n"
    "TESSELOR, a colour quilt puzzle for the terminal: slide the patches with the\n"
    "arrow keys until the board matches the quilt. Esc or Q saves and quits.\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n";

// Answers any argument at all. The answer is put together in string streams
// rather than on std::cout: the standard streams, set up at start-up as soon as
// the program holds them, would cost a game started without arguments a good
// part of a megabyte of memory.
int answerArguments(int argc, char** argv) {
  std::ostringstream out, err;
  const std::span<char* const> arguments{argv + 1, static_cast<std::size_t>(argc - 1)};
  const int status =
      tesselor::answerCommandLine("tesselor", arguments, kUsage, out, err).value_or(0);
  std::fputs(out.str().c_str(), stdout);
  std::fputs(err.str().c_str(), stderr);
  // An answer lost on the way (a full disk) must not pass for one given.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "tesselor: cannot write to standard output: %s\n", std::strerror(errno));
    return kExitAnswerLost;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tesselor;
  host::openMissingStandardDescriptors();
  if (argc > 1) return answerArguments(argc, argv);
  // Held until the process ends: one game at a time in a folder.
  const FolderLock lock;
  if (lock.outcome() == FolderLock::Outcome::kTaken) {
    std::fprintf(stderr, "%s%s\n", kFolderTaken, host::shownGameFolder().c_str());
    return kExitFolderTaken;
  }
  sweepDeadDrafts(kProgressName);
  if (const auto unknown = host::HostTerminal::unknownTerminal()) {
    std::fprintf(stderr, "%s\n", unknown->c_str());
    return kExitUnknownTerminal;
  }
  TextScreen screen(kWideWidth);
  // The terminal first: it keeps library messages off the screen before the
  // audio device is opened.
  host::HostTerminal terminal(screen);
  host::SdlToneSink sink;
  host::TerminalClock clock(terminal);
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
  GameFlow flow(console);
  const int status = flow.run();
  if (flow.leftWithoutQuitKey()) {
    terminal.dropScreenEcho();
    terminal.finish();
    if (flow.lastSave())
      terminal.sayInShell(leavingNote(*flow.lastSave(), host::shownGameFolder()));
  }
  terminal.finish();
  return status;
}

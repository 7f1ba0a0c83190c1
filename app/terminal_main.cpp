// The program: the real console (terminal, audio, clock, files in the current
// directory) wired to the game flow. Started as the installed command it first
// goes to the player's game folder and brings its shipped files up to date. The
// terminal is restored on every way out.
// Its arguments (--help, --version, the aids, --records) are answered before
// the terminal is touched; a second game in the same folder is refused before
// it too.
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
#include "files/aid_options.h"
#include "files/progress_file.h"
#include "files/records_file.h"
#include "game/flow.h"
#include "game/game_arguments.h"
#include "game/leaving_note.h"
#include "game/records_table.h"
#include "hosts/launcher/installed_command.h"
#include "hosts/launcher/shipped_copies.h"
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
constexpr int kExitRecordsDamaged = 1;
constexpr int kExitFolderTaken = 1;
constexpr int kExitNoGameFolder = 1;
constexpr const char* kFolderTaken = "tesselor: a game is already running in ";
// The aids' file is read and written on the second channel, before the game runs.
constexpr int kOptionsChannel = 2;

constexpr const char* kUsage =
    "Usage: tesselor [--help | --version]\n"
    "       tesselor [--hints | --no-hints] [--marks | --no-marks] [--records]\n"
    "TESSELOR, a colour quilt puzzle for the terminal: slide the patches with the\n"
    "arrow keys until the board matches the quilt. Esc or Q saves and quits.\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "  --hints        H in play shows the next move (--no-hints: H does nothing)\n"
    "  --marks        each colour carries a mark of its own (--no-marks: plain)\n"
    "  --records      print the quilts finished, best moves and times, and exit\n"
    "The aids stay as chosen, kept in TESLR.CFG, until chosen again.\n";
constexpr const char* kRecordsDamaged =
    "tesselor: TESLR.REC cannot be read; it is set aside when the next quilt is finished\n";
constexpr const char* kOptionsNotKept = "tesselor: the aids could not be kept in TESLR.CFG: %s\n";

int printAnswer(const std::string& out, const std::string& err, int status) {
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  // An answer lost on the way (a full disk) must not pass for one given.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "tesselor: cannot write to standard output: %s\n", std::strerror(errno));
    return kExitAnswerLost;
  }
  return status;
}

// Answers the arguments that end the program at once. The answer is put
// together in string streams rather than on std::cout: the standard streams, set
// up at start-up as soon as the program holds them, would cost a game started
// without arguments a good part of a megabyte of memory.
int answerArguments(std::span<char* const> arguments) {
  std::ostringstream out, err;
  const int status =
      tesselor::answerCommandLine("tesselor", arguments, kUsage, out, err).value_or(0);
  return printAnswer(out.str(), err.str(), status);
}

// The aids as last chosen, changed by the arguments and kept when they change.
// Options that cannot be kept still hold for this game.
tesselor::AidOptions chooseAids(tesselor::FileChannels& files,
                                const tesselor::GameArguments& arguments) {
  using namespace tesselor;
  const AidOptions kept = readAidOptions(files, kOptionsChannel);
  const AidOptions chosen = withArguments(kept, arguments);
  if (arguments.changesOptions()) {
    try {
      writeAidOptions(files, kOptionsChannel, chosen);
    } catch (const RuntimeFailure& failure) {
      std::fprintf(stderr, kOptionsNotKept, failure.message().c_str());
    }
  }
  return chosen;
}

int printRecords(tesselor::FileChannels& files) {
  using namespace tesselor;
  const RecordsRead read = readRecords(files, kOptionsChannel);
  if (read.damaged) return printAnswer("", kRecordsDamaged, kExitRecordsDamaged);
  return printAnswer(recordsTable(read.records), "", 0);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tesselor;
  host::openMissingStandardDescriptors();
  const std::span<char* const> arguments{argv + 1, static_cast<std::size_t>(argc - 1)};
  const std::optional<GameArguments> gameArguments = parseGameArguments(arguments);
  if (!gameArguments) return answerArguments(arguments);
  const auto shipped =
      host::shippedFolderOfCommand(host::nameStartedUnder(), TESSELOR_SHIPPED_FROM_COMMAND);
  if (shipped) {
    if (const auto problem = host::enterGameFolder()) {
      std::fprintf(stderr, "%s\n", problem->c_str());
      return kExitNoGameFolder;
    }
  }
  PosixFileHost fileHost;
  FileChannels files(fileHost);
  // The records only read a folder, so they are printed beside a game running
  // there; the shipped copies are seen to only when no game is.
  if (gameArguments->records) {
    if (shipped) {
      const FolderLock seeing;
      if (seeing.outcome() != FolderLock::Outcome::kTaken) host::refreshShippedCopies(*shipped);
    }
    chooseAids(files, *gameArguments);
    return printRecords(files);
  }
  // Held until the process ends: one game at a time in a folder.
  const FolderLock lock;
  if (lock.outcome() == FolderLock::Outcome::kTaken) {
    std::fprintf(stderr, "%s%s\n", kFolderTaken, host::shownGameFolder().c_str());
    return kExitFolderTaken;
  }
  if (shipped) host::refreshShippedCopies(*shipped);
  for (std::string_view name : {kProgressName, kRecordsName, kOptionsName}) sweepDeadDrafts(name);
  for (std::string_view name : host::kShippedNames) sweepDeadDrafts(name);
  sweepDeadDrafts(host::kShippedCopiesRecord);
  const AidOptions aids = chooseAids(files, *gameArguments);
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
  terminal.setMarks(aids.marks);
  Keyboard keyboard(terminal);
  RandomSource random;
  // A read of a file far bigger than the game's own gives way to a hang-up.
  files.setLongReadCheck([] {
    if (const int signal = host::interruptSignal()) throw HostInterrupt{signal};
  });
  Console console{screen, keyboard, speaker, pauses, random, files, secondsSinceMidnight};
  GameFlow flow(console, aids);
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

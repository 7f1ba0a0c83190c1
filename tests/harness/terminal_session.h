// TerminalSession: the end-to-end harness. Runs a program on a pseudo-terminal
// of a given size, in a fresh temporary directory with its own home, and plays
// terminal to it with libvterm: every byte it writes is fed in, nothing is
// answered unless asked. Tests read the screen back, type keys, wait for screen
// conditions, resize, signal, hang up, and collect the exit status.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/harness/model_screen.h"
#include "tests/harness/pty_process.h"
#include "tests/harness/virtual_terminal.h"
#include "tests/support/temp_dir.h"

namespace tesselor::e2e {

using namespace std::chrono_literals;

// How long a wait gives a screen or an exit to come: waits end as soon as it
// comes, so this only needs to outlast a machine crowded by other work.
inline constexpr std::chrono::milliseconds kDefaultWait = 30s;
// Writes closer together than this belong to the same frame.
inline constexpr std::chrono::milliseconds kFrameGap = 5ms;

inline constexpr std::string_view kEnterKey = "\r";
inline constexpr std::string_view kEscapeKey = "\x1b";

struct SessionOptions {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  // Copied into the current directory before the start.
  std::vector<std::filesystem::path> copyFiles;
  // Written into the current directory before the start: name, content.
  std::vector<std::pair<std::string, std::string>> files;
  // Added to (or replacing entries of) the base environment: PATH, HOME (its
  // own temporary directory), TERM, LANG=C.UTF-8, SDL_AUDIODRIVER=dummy, and the
  // sanitizer options of the test's own environment.
  std::vector<std::pair<std::string, std::string>> environment;
  // Let the terminal answer the program's queries (cursor position, attributes).
  bool answerQueries = false;
  // Let the terminal take the window sizes the program asks for, as a desktop
  // terminal does; otherwise it keeps its size, as a refusing one does.
  bool growOnRequest = false;
  // Run in this directory (another session's, say) instead of a fresh one of its
  // own; nothing is copied or written into it first.
  std::filesystem::path sharedDirectory;
  // Standard descriptors the program starts without.
  std::vector<int> closedDescriptors;
};

class TerminalSession {
 public:
  using Clock = PtyProcess::Clock;

  explicit TerminalSession(const SessionOptions& options);

  // Feeds the terminal with whatever the program writes within `timeout`.
  void pump(std::chrono::milliseconds timeout = 0ms);
  // Pumps until the condition holds on a whole frame (true: no write follows
  // within kFrameGap) or the time is up (false).
  bool waitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kDefaultWait);
  // Pumps until the program has written nothing for `quiet`.
  bool waitForQuiet(std::chrono::milliseconds quiet,
                    std::chrono::milliseconds timeout = kDefaultWait);

  const VirtualTerminal& terminal() const { return terminal_; }
  ModelScreen model(int width = 40) const { return ModelScreen(terminal_, width); }
  // The terminal's text, for failure messages.
  std::string dump() const;
  // Every byte the program has written.
  const std::string& output() const { return output_; }
  std::size_t bytesWritten() const { return process_.bytesRead(); }
  Clock::time_point lastOutputTime() const { return process_.lastOutputTime(); }

  void type(std::string_view bytes);
  // Types the bytes as fast as the terminal takes them (a paste, a flood of keys),
  // reading what the program writes meanwhile so that neither side waits on the
  // other. False when the terminal has not taken them all within `timeout`.
  bool typeFlood(std::string_view bytes, std::chrono::milliseconds timeout);
  void press(ArrowKey key);  // the bytes the terminal sends in its keypad mode
  void enter() { type(kEnterKey); }
  void escape() { type(kEscapeKey); }

  pid_t pid() const { return process_.pid(); }
  std::chrono::nanoseconds cpuTime() const { return process_.cpuTime(); }
  void sendSignal(int signal) { process_.sendSignal(signal); }
  void resize(int rows, int columns);
  // The terminal goes away (its window closed).
  void closeTerminal() { process_.closeMaster(); }
  // The program's exit status once it has ended and its output is all in.
  std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout = kDefaultWait);
  bool running() { return !process_.checkExit(); }

  const TempDir& directory() const { return directory_; }
  const TempDir& home() const { return home_; }

 private:
  void takeWindowRequests();
  // Pumps until the program pauses in its writes; true when anything came.
  bool settle();
  static std::vector<std::pair<std::string, std::string>> environmentFor(
      const SessionOptions& options, const TempDir& home);
  // Seeds the directory with the options' files, then says how to start.
  static LaunchOptions launchOptions(const SessionOptions& options, const TempDir& directory,
                                     const TempDir& home);

  TempDir directory_;
  TempDir home_;
  bool answerQueries_;
  bool growOnRequest_;
  std::size_t windowRequestsSeen_ = 0;
  VirtualTerminal terminal_;
  PtyProcess process_;
  std::string output_;
};

}  // namespace tesselor::e2e

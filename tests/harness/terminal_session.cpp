// The harness: the program on a pseudo-terminal, libvterm as its terminal.
#include "tests/harness/terminal_session.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace tesselor::e2e {

namespace {

// Joins a child process to an emulated terminal and lets tests wait on what the screen shows.
// Everything passes through pump(): bytes read from the child go to the output log and the
// emulator, then replies and window requests go back to the child. The waiting methods are loops
// around pump(), and use the count of bytes read to tell whether the child is still writing.
// Nothing runs in the background, so the screen changes only while one of these methods is called.
void setEntry(std::vector<std::pair<std::string, std::string>>& environment,
              const std::string& name, const std::string& value) {
  auto entry = std::find_if(environment.begin(), environment.end(),
                            [&](const auto& e) { return e.first == name; });
  if (entry != environment.end())
    entry->second = value;
  else
    environment.emplace_back(name, value);
}

void seed(const TempDir& directory, const SessionOptions& options) {
  // copy_file throws if the target exists, so two copied files may not share a file name.
  for (const auto& file : options.copyFiles)
    std::filesystem::copy_file(file, directory.path() / file.filename());
  for (const auto& [name, content] : options.files) directory.write(name, content);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TerminalSession::environmentFor(
    const SessionOptions& options, const TempDir& home) {
  std::vector<std::pair<std::string, std::string>> environment = {
      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
      {"HOME", home.path().string()},
      {"TERM", options.term},
      {"LANG", "C.UTF-8"},
      {"SDL_AUDIODRIVER", "dummy"},
  };
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = getenv(name)) setEntry(environment, name, value);
  // The caller's entries come last so that they win: a TERM given here replaces the value from
  // options.term instead of adding a second one.
  for (const auto& [name, value] : options.environment) setEntry(environment, name, value);
  return environment;
}

LaunchOptions TerminalSession::launchOptions(const SessionOptions& options,
                                             const TempDir& directory, const TempDir& home) {
  if (options.sharedDirectory.empty()) seed(directory, options);
  LaunchOptions launch;
  launch.program = std::filesystem::absolute(options.program);  // the child starts elsewhere
  launch.arguments = options.arguments;
  launch.workingDirectory =
      options.sharedDirectory.empty() ? directory.path() : options.sharedDirectory;
  launch.environment = environmentFor(options, home);
  launch.rows = options.rows;
  launch.columns = options.columns;
  launch.closedDescriptors = options.closedDescriptors;
  return launch;
}

// The order of the members matters: launchOptions() uses both directories while process_ is being
// built, so they are declared before it. Destruction runs in reverse, so the child is killed
// before the directories go.
TerminalSession::TerminalSession(const SessionOptions& options)
    : directory_("tesselor-e2e-cwd"),
      home_("tesselor-e2e-home"),
      answerQueries_(options.answerQueries),
      growOnRequest_(options.growOnRequest),
      terminal_(options.rows, options.columns),
      process_(launchOptions(options, directory_, home_)) {}

void TerminalSession::pump(std::chrono::milliseconds timeout) {
  std::string bytes;
  // A closed terminal makes read() return at once, so the short sleep keeps waiting loops from
  // spinning. Bytes may still have arrived with that false, hence the separate test below.
  if (!process_.read(bytes, timeout) && timeout > 0ms) {
    std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(5)));
  }
  if (bytes.empty()) return;
  output_ += bytes;
  terminal_.feed(bytes);
  std::string replies = terminal_.takeReplies();
  if (answerQueries_ && !replies.empty() && process_.masterOpen()) process_.write(replies);
  takeWindowRequests();
}

void TerminalSession::takeWindowRequests() {
  const auto& requests = terminal_.windowRequests();
  // The index moves on even when requests are not granted, so each is looked at once.
  for (; windowRequestsSeen_ < requests.size(); ++windowRequestsSeen_) {
    if (!growOnRequest_) continue;
    const WindowRequest request = requests[windowRequestsSeen_];
    terminal_.resize(request.rows, request.columns);
    process_.resize(request.rows, request.columns);
  }
}

bool TerminalSession::waitFor(const std::function<bool()>& condition,
                              std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  pump();
  for (;;) {
    if (condition()) {
      // A frame may come in several writes: judge it only once it is all in.
      if (!settle()) return true;
      if (condition()) return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The time is checked after the condition, so even a zero timeout tests it once. With 3 ms
    // left the next pump waits 3 ms, otherwise at most 10 ms.
    if (left <= 0ms) return false;
    pump(std::min(left, std::chrono::milliseconds(10)));
  }
}

bool TerminalSession::settle() {
  bool more = false;
  for (;;) {
    const std::size_t before = bytesWritten();
    pump(kFrameGap);
    if (bytesWritten() == before) return more;
    more = true;
  }
}

bool TerminalSession::waitForQuiet(std::chrono::milliseconds quiet,
                                   std::chrono::milliseconds timeout) {
  std::size_t seen = bytesWritten();
  auto quietSince = Clock::now();
  return waitFor(
      [&] {
        // Any new byte restarts the clock: with quiet at 50 ms and writes at 0 and 30 ms, the wait
        // ends at 80 ms at the earliest.
        if (bytesWritten() != seen) {
          seen = bytesWritten();
          quietSince = Clock::now();
        }
        return Clock::now() - quietSince >= quiet;
      },
      timeout);
}

std::string TerminalSession::dump() const {
  return "\n--- terminal " + std::to_string(terminal_.rows()) + "x" +
         std::to_string(terminal_.columns()) + " ---\n" + terminal_.screenText() + "---";
}

void TerminalSession::type(std::string_view bytes) {
  process_.write(bytes);
}

bool TerminalSession::typeFlood(std::string_view bytes, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!bytes.empty()) {
    if (Clock::now() >= deadline) return false;
    bytes.remove_prefix(process_.writeSome(bytes));
    // While bytes remain, 1 ms of reading gives the child time to empty its input; after the last
    // piece only what is already there is read.
    pump(std::chrono::milliseconds(bytes.empty() ? 0 : 1));
  }
  return true;
}

void TerminalSession::press(ArrowKey key) {
  type(terminal_.arrowKeyBytes(key));
}

void TerminalSession::resize(int rows, int columns) {
  pump();  // what was written for the old size is read at the old size
  // The emulator changes first, so the redraw that SIGWINCH triggers is read at the new size.
  terminal_.resize(rows, columns);
  process_.resize(rows, columns);
}

std::optional<ExitStatus> TerminalSession::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!process_.checkExit()) {
    if (Clock::now() >= deadline) return std::nullopt;
    // Reading goes on during the wait, since a child blocked on a full terminal buffer could never
    // exit.
    pump(std::chrono::milliseconds(5));
  }
  // The last frames may still sit in the terminal's buffer.
  waitForQuiet(std::chrono::milliseconds(50), std::chrono::milliseconds(1000));
  return process_.exitStatus();
}

}  // namespace tesselor::e2e

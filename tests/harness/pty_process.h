// PtyProcess: a program running on the slave side of a pseudo-terminal, with
// the master side held here. It owns the child: a child still running when the
// PtyProcess goes is killed and reaped, so no test leaves a game behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tesselor::e2e {

struct LaunchOptions {
  std::filesystem::path program;
  std::vector<std::string> arguments;      // after argv[0]
  std::filesystem::path workingDirectory;  // empty: the caller's
  // The child's whole environment; nothing is inherited.
  std::vector<std::pair<std::string, std::string>> environment;
  int rows = 25;
  int columns = 80;
  // Closed in the child just before it starts, as a shell's 2>&- does.
  std::vector<int> closedDescriptors;
};

// How the child ended: its exit code, or the signal that killed it.
struct ExitStatus {
  bool exited = false;
  int code = 0;    // when exited
  int signal = 0;  // when killed by a signal
  bool operator==(const ExitStatus&) const = default;
};

std::string describe(const ExitStatus& status);

class PtyProcess {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PtyProcess(const LaunchOptions& options);  // throws std::system_error
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Appends to `out` what the child writes within `timeout` (returns as soon as
  // something has arrived and nothing more is waiting). False once the slave
  // side is closed for good (the child and all its heirs are gone) or the
  // master has been closed.
  bool read(std::string& out, std::chrono::milliseconds timeout);

  // Sends the bytes as typed keys. Throws std::system_error when the terminal
  // cannot take them.
  void write(std::string_view bytes);
  // As much of the bytes as the terminal takes now, without waiting; how many.
  std::size_t writeSome(std::string_view bytes);

  void sendSignal(int signal) const;
  // New window size; the kernel sends SIGWINCH to the child.
  void resize(int rows, int columns);
  // The terminal goes away: the child's terminal hangs up.
  void closeMaster();
  bool masterOpen() const { return master_ >= 0; }

  // Reaps the child if it has ended; the status once it has.
  std::optional<ExitStatus> checkExit();
  std::optional<ExitStatus> exitStatus() const { return status_; }

  // The CPU time the child has used so far, all its threads together.
  std::chrono::nanoseconds cpuTime() const;

  std::size_t bytesRead() const { return bytesRead_; }
  Clock::time_point lastOutputTime() const { return lastOutput_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool slaveClosed_ = false;
  std::optional<ExitStatus> status_;
  std::size_t bytesRead_ = 0;
  Clock::time_point lastOutput_{};
};

}  // namespace tesselor::e2e

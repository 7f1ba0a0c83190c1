// Writing to the terminal with a limit on every wait.
#include "hosts/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "hosts/terminal/signals.h"

namespace tesselor::host {
namespace {

using Clock = std::chrono::steady_clock;

// The terminal on standard output, opened afresh: a file description of the
// game's own, so that its O_NONBLOCK is not the shell's too. -1 when stdout is
// no terminal or cannot be opened again.
int openOwnDescriptor() {
  if (!isatty(STDOUT_FILENO)) return -1;
  const int fd = open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0 && !isatty(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

int millisecondsUntil(Clock::time_point until) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

TerminalOutput::TerminalOutput(int wakeFd) : fd_(openOwnDescriptor()), wakeFd_(wakeFd) {
  ownFd_ = fd_ >= 0;
  if (!ownFd_) fd_ = STDOUT_FILENO;
}

TerminalOutput::~TerminalOutput() {
  if (ownFd_) close(fd_);
}

bool TerminalOutput::writeFrame(std::string_view text) {
  return writeUntil(text, Ending::kOnSignalOrStall);
}

bool TerminalOutput::writeLast(std::string_view text) {
  return writeUntil(text, Ending::kAtDeadline);
}

// A frame's deadline moves on with every byte the terminal takes, so a slow
// line is waited for; the way out has one deadline for all. A frame's deadline
// is only worked out once the terminal is full, since almost every frame goes
// in one write. Standard output that is no terminal blocks as files and pipes
// do, but an interrupting signal (installed without SA_RESTART) still ends a
// frame's write.
bool TerminalOutput::writeUntil(std::string_view text, Ending ending) {
  const bool onSignal = ending == Ending::kOnSignalOrStall;
  std::optional<Clock::time_point> until;
  if (!onSignal) until = Clock::now() + kLastWriteLimit;
  while (!text.empty()) {
    if (onSignal && interruptSignal() != 0) return false;
    const ssize_t n = write(fd_, text.data(), text.size());
    if (n > 0) {
      text.remove_prefix(static_cast<std::size_t>(n));
      if (onSignal) until.reset();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!until) until = Clock::now() + kStallLimit;
      if (waitForRoom(*until)) continue;
    }
    return false;
  }
  return true;
}

// A signal wakes the wait; the pipe is drained here, as the signals' own flags
// still say what came (the next key wait takes them), and the write loop then
// stops on an interrupt or tries again.
bool TerminalOutput::waitForRoom(Clock::time_point until) {
  for (;;) {
    const int timeout = millisecondsUntil(until);
    if (timeout == 0) return false;
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
    const int ready = poll(fds, wakeFd_ >= 0 ? 2 : 1, timeout);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    if (wakeFd_ >= 0 && (fds[1].revents & POLLIN)) drainWakePipe();
    return true;
  }
}

}  // namespace tesselor::host

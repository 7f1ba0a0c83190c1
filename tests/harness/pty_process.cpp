// The child on a pseudo-terminal: start, input, output, signals, size, end.
#include "tests/harness/pty_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <system_error>

namespace tesselor::e2e {

namespace {

// Forks a child onto the slave side of a new pseudo-terminal and drives it through the master
// descriptor. The constructor builds the exec arrays, forks and execs; the caller then mixes
// reads, writes and exit checks. Two members steer these calls: master_ becomes -1 once the
// terminal is closed, and status_ is filled once the child is reaped, after which its pid is not
// signalled. Thrown errors carry errno, so it must be set when fail is called.
[[noreturn]] void fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Everything the child needs is built before fork: after it, only
// async-signal-safe calls are made.
struct ExecImage {
  std::vector<std::string> strings;
  std::vector<char*> argv;
  std::vector<char*> envp;
  std::vector<int> closed;
};

ExecImage makeImage(const LaunchOptions& options) {
  ExecImage image;
  image.strings.push_back(options.program.string());
  for (const auto& argument : options.arguments) image.strings.push_back(argument);
  const std::size_t argc = image.strings.size();
  for (const auto& [name, value] : options.environment) image.strings.push_back(name + "=" + value);
  // Pointers are taken only after the last push_back, since growth would move the strings. With
  // one argument and one variable, argc is 2: entries 0 and 1 go to argv, entry 2 to envp.
  // Returning image keeps them valid, as a moved vector hands over its buffer.
  for (std::size_t i = 0; i < image.strings.size(); ++i)
    (i < argc ? image.argv : image.envp).push_back(image.strings[i].data());
  image.argv.push_back(nullptr);
  image.envp.push_back(nullptr);
  image.closed = options.closedDescriptors;
  return image;
}

[[noreturn]] void runChild(const ExecImage& image, const std::string& directory) {
  sigset_t none;
  sigemptyset(&none);
  // Blocked and ignored signals survive execve, so the test runner's own settings would otherwise
  // reach the program.
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH}) signal(sig, SIG_DFL);
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
  for (int fd : image.closed) close(fd);
  // execve searches no PATH and returns only on failure; _exit then leaves the stdio buffers
  // copied from the parent unflushed.
  execve(image.argv[0], image.argv.data(), image.envp.data());
  _exit(127);
}

}  // namespace

std::string describe(const ExitStatus& status) {
  if (status.exited) return "exit code " + std::to_string(status.code);
  return "killed by signal " + std::to_string(status.signal);
}

PtyProcess::PtyProcess(const LaunchOptions& options) {
  const ExecImage image = makeImage(options);
  const std::string directory = options.workingDirectory.string();
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) fail("forkpty");
  if (pid_ == 0) runChild(image, directory);
  // read() drains until EAGAIN and writeSome() returns 0 on it; a blocking descriptor would hang
  // both.
  if (fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) fail("fcntl");
  // Programs started later must not inherit the master, or closeMaster() would not hang up the
  // terminal.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtyProcess::~PtyProcess() {
  // A reaped child is left alone, because its pid may have been reused.
  if (!status_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyProcess::read(std::string& out, std::chrono::milliseconds timeout) {
  if (master_ < 0 || slaveClosed_) return false;
  pollfd pfd{master_, POLLIN, 0};
  const int ready = poll(&pfd, 1, static_cast<int>(timeout.count()));
  if (ready < 0 && errno != EINTR) fail("poll");
  // A time-out and an interrupted poll both mean "still open, nothing read". A hang-up makes poll
  // ready even without data, and the read below detects it.
  if (ready <= 0) return true;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      bytesRead_ += static_cast<std::size_t>(n);
      lastOutput_ = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    slaveClosed_ = true;  // EIO (or end of file): no process holds the slave any more
    // Bytes appended in earlier rounds stay in out, so false can come together with data.
    return false;
  }
}

void PtyProcess::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t n = writeSome(bytes);
    bytes.remove_prefix(n);
    if (n == 0) {
      pollfd pfd{master_, POLLOUT, 0};
      poll(&pfd, 1, 100);
    }
  }
}

std::size_t PtyProcess::writeSome(std::string_view bytes) {
  if (master_ < 0) {
    errno = EBADF;
    fail("write to a closed terminal");
  }
  for (;;) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EAGAIN) return 0;
    if (errno != EINTR) fail("write to terminal");
  }
}

void PtyProcess::sendSignal(int signal) const {
  if (!status_) kill(pid_, signal);
}

void PtyProcess::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (master_ >= 0 && ioctl(master_, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
}

void PtyProcess::closeMaster() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

std::chrono::nanoseconds PtyProcess::cpuTime() const {
  clockid_t clock{};
  timespec used{};
  if (const int error = clock_getcpuclockid(pid_, &clock); error != 0) {
    errno = error;  // returned, not set
    fail("the child's CPU clock");
  }
  if (clock_gettime(clock, &used) != 0) fail("the child's CPU time");
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

std::optional<ExitStatus> PtyProcess::checkExit() {
  if (status_) return status_;
  int raw = 0;
  const pid_t reaped = waitpid(pid_, &raw, WNOHANG);
  // waitpid gives 0 while the child runs and -1 on error; both count as no status yet. The result
  // is kept because a reaped child cannot be waited for twice.
  if (reaped != pid_) return std::nullopt;
  ExitStatus status;
  status.exited = WIFEXITED(raw);
  status.code = status.exited ? WEXITSTATUS(raw) : 0;
  status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  status_ = status;
  return status_;
}

}  // namespace tesselor::e2e

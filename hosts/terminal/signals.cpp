// Signal handlers: interrupt and resize flags, the self-pipe, the crash restore.
#include "hosts/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace tesselor::host {
namespace {

std::atomic<int> gInterrupt{0};
std::atomic<bool> gResized{false};
std::atomic<bool> gSuspend{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "signal handlers may touch only lock-free atomics");
int gPipe[2] = {-1, -1};

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// What each crash signal did before, so a sanitizer's report still follows ours.
struct sigaction gPreviousCrashAction[std::size(kCrashSignals)];

// Crash restore data, written before it is armed and read only by the handler.
char gReset[256];
std::size_t gResetLength = 0;
termios gModes;
bool gRestoreModes = false;
int gRealStderr = -1;
volatile std::sig_atomic_t gArmed = 0;

void wake() {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = write(gPipe[1], &byte, 1);
  errno = saved;
}

void onInterrupt(int signal) {
  int none = 0;
  gInterrupt.compare_exchange_strong(none, signal);
  wake();
}

void onResize(int) {
  gResized = true;
  wake();
}

void onSuspend(int) {
  gSuspend = true;
  wake();
}

void restorePreviousAction(int signal) {
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] != signal) continue;
    if (gPreviousCrashAction[i].sa_handler == SIG_IGN) gPreviousCrashAction[i].sa_handler = SIG_DFL;
    sigaction(signal, &gPreviousCrashAction[i], nullptr);
  }
}

void onCrash(int signal) {
  if (gArmed) {
    gArmed = 0;
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, gReset, gResetLength);
    if (gRestoreModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &gModes);
    if (gRealStderr >= 0) dup2(gRealStderr, STDERR_FILENO);
  }
  restorePreviousAction(signal);
  std::raise(signal);
}

void handle(int signal, void (*handler)(int), int flags, struct sigaction* previous = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, previous);
}

void makePipe() {
  if (pipe(gPipe) != 0) return;
  for (int fd : gPipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

}  // namespace

void drainWakePipe() {
  char sink[64];
  while (read(gPipe[0], sink, sizeof sink) == static_cast<ssize_t>(sizeof sink)) {
  }
}

int installSignalHandlers() {
  if (gPipe[0] >= 0) return gPipe[0];
  makePipe();
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) handle(s, onInterrupt, SA_RESTART);
  handle(SIGWINCH, onResize, SA_RESTART);
  handle(SIGTSTP, onSuspend, SA_RESTART);
  handle(SIGPIPE, SIG_IGN, 0);
  // SA_NODEFER so the re-raise inside the handler is not held back.
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    handle(kCrashSignals[i], onCrash, SA_NODEFER | SA_RESETHAND, &gPreviousCrashAction[i]);
  }
  return gPipe[0];
}

int interruptSignal() {
  return gInterrupt;
}

bool takeResize() {
  return gResized.exchange(false);
}

bool takeSuspend() {
  return gSuspend.exchange(false);
}

void stopForShell() {
  handle(SIGTSTP, SIG_DFL, 0);
  std::raise(SIGTSTP);
  handle(SIGTSTP, onSuspend, SA_RESTART);
}

void armCrashRestore(std::string_view resetBytes, const termios* modes, int realStderr) {
  gArmed = 0;
  gResetLength = std::min(resetBytes.size(), sizeof gReset);
  if (gResetLength > 0) std::memcpy(gReset, resetBytes.data(), gResetLength);
  gRestoreModes = modes != nullptr;
  if (modes) gModes = *modes;
  gRealStderr = realStderr;
  gArmed = 1;
}

void disarmCrashRestore() {
  gArmed = 0;
}

}  // namespace tesselor::host

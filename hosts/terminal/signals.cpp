// Signal handlers: interrupt and resize flags, the self-pipe, the crash restore.
#include "hosts/terminal/signals.h"

#include <fcntl.h>
#include <sys/ioctl.h>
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
// Every other signal whose default would end the game on the spot: each ends it
// the way a hang-up does, the quilt saved and the terminal put back. (SIGXFSZ is
// the file host's: it is ignored, so a save too big fails as a write.)
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGXCPU,
                                  SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF,
                                  SIGSYS,  SIGTRAP, SIGPWR,  SIGSTKFLT, SIGIO};
// What each crash signal did before, so a sanitizer's report still follows ours.
struct sigaction gPreviousCrashAction[std::size(kCrashSignals)];

// Crash restore data, written before it is armed and read only by the handler.
char gReset[256];
std::size_t gResetLength = 0;
termios gModes;
bool gRestoreModes = false;
int gRealStderr = -1;
int gOutput = STDOUT_FILENO;
char gWindowRestore[64];
std::size_t gWindowRestoreLength = 0;
winsize gAskedSize{};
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

// The window is put back only while it has the size the game asked for: a
// player who has resized it since keeps their size.
bool stillAskedSize() {
  winsize now{};
  return ioctl(gOutput, TIOCGWINSZ, &now) == 0 && now.ws_row == gAskedSize.ws_row &&
         now.ws_col == gAskedSize.ws_col;
}

void onCrash(int signal) {
  if (gArmed) {
    gArmed = 0;
    [[maybe_unused]] ssize_t n = write(gOutput, gReset, gResetLength);
    if (gWindowRestoreLength > 0 && stillAskedSize()) {
      n = write(gOutput, gWindowRestore, gWindowRestoreLength);
    }
    if (gRestoreModes) tcsetattr(STDIN_FILENO, TCSANOW, &gModes);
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
  // Without SA_RESTART: a write the terminal does not take then ends at the
  // signal instead of going on waiting.
  for (int s : kEndingSignals) handle(s, onInterrupt, 0);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) handle(s, onInterrupt, 0);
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

void armCrashRestore(std::string_view resetBytes, const termios* modes, int realStderr,
                     int output) {
  gArmed = 0;
  gOutput = output;
  gWindowRestoreLength = 0;
  gResetLength = std::min(resetBytes.size(), sizeof gReset);
  if (gResetLength > 0) std::memcpy(gReset, resetBytes.data(), gResetLength);
  gRestoreModes = modes != nullptr;
  if (modes) gModes = *modes;
  gRealStderr = realStderr;
  gArmed = 1;
}

void armCrashWindowRestore(std::string_view request, int askedRows, int askedColumns) {
  const bool armed = gArmed;
  gArmed = 0;
  gWindowRestoreLength = request.size() <= sizeof gWindowRestore ? request.size() : 0;
  if (gWindowRestoreLength > 0) std::memcpy(gWindowRestore, request.data(), gWindowRestoreLength);
  gAskedSize.ws_row = static_cast<unsigned short>(askedRows);
  gAskedSize.ws_col = static_cast<unsigned short>(askedColumns);
  gArmed = armed;
}

void disarmCrashRestore() {
  gArmed = 0;
}

}  // namespace tesselor::host

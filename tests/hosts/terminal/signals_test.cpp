// Signals: interrupts are noted and wake a poll, resizes are taken once, and a
// crash writes the reset string and still dies of its signal.
#include "hosts/terminal/signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace tesselor::host {
namespace {

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

TEST(Signals, InterruptIsNotedKeptAndWakesThePoll) {
  const int wakeFd = installSignalHandlers();
  drainWakePipe();
  ASSERT_FALSE(readable(wakeFd));
  std::raise(SIGTERM);
  EXPECT_TRUE(readable(wakeFd));
  EXPECT_EQ(interruptSignal(), SIGTERM);
  std::raise(SIGHUP);
  EXPECT_EQ(interruptSignal(), SIGTERM);  // the first one is what ended the game
  takeResize();
  EXPECT_EQ(interruptSignal(), SIGTERM);
}

// Taking a flag costs no system call; the pipe stays readable until a poll
// has found it so and it is drained.
TEST(Signals, ResizeAndSuspendAreTakenOnceAndWakeThePollUntilDrained) {
  const int wakeFd = installSignalHandlers();
  for (auto [signal, take] : {std::pair{SIGWINCH, &takeResize}, std::pair{SIGTSTP, &takeSuspend}}) {
    take();
    drainWakePipe();
    std::raise(signal);
    std::raise(signal);
    EXPECT_TRUE(take()) << signal;
    EXPECT_FALSE(take()) << signal;
    EXPECT_TRUE(readable(wakeFd));
    drainWakePipe();
    EXPECT_FALSE(readable(wakeFd));
  }
}

TEST(Signals, StopForShellStopsTheProcessUntilItIsContinued) {
  installSignalHandlers();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own, with its parent outside it: not orphaned, so the
    // kernel lets the stop signal stop it.
    setpgid(0, 0);
    stopForShell();
    std::raise(SIGTSTP);  // the game's handler is back: noted, not stopped
    _exit(takeSuspend() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(WSTOPSIG(status), SIGTSTP);
  kill(child, SIGCONT);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Signals, BrokenPipeIsIgnored) {
  installSignalHandlers();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  EXPECT_EQ(write(fds[1], "x", 1), -1);  // still alive: EPIPE, no signal death
  close(fds[1]);
}

// The child's stdout goes to a file, so the parent can read what the handler wrote.
void crashWithResetTo(const std::string& path, void (*crash)()) {
  const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(out, STDOUT_FILENO);
  installSignalHandlers();
  armCrashRestore("\x1b[0m\x1b[?25h\x1b[?1049l", nullptr, -1);
  crash();
}

std::string contentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SignalsDeathTest, CrashRestoresTheTerminalAndDiesOfItsSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = ::testing::TempDir() + "tesselor_crash_reset";
  EXPECT_EXIT(crashWithResetTo(path, [] { std::abort(); }), ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(contentsOf(path), "\x1b[0m\x1b[?25h\x1b[?1049l");
  // SIGILL rather than SIGSEGV: a sanitizer build reports SEGV itself and exits.
  EXPECT_EXIT(crashWithResetTo(path, [] { std::raise(SIGILL); }), ::testing::KilledBySignal(SIGILL),
              "");
  EXPECT_EQ(contentsOf(path), "\x1b[0m\x1b[?25h\x1b[?1049l");
}

TEST(SignalsDeathTest, DisarmedCrashWritesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string path = ::testing::TempDir() + "tesselor_crash_disarmed";
  EXPECT_EXIT(
      {
        const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        installSignalHandlers();
        armCrashRestore("reset", nullptr, -1);
        disarmCrashRestore();
        std::abort();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(contentsOf(path), "");
}

}  // namespace
}  // namespace tesselor::host

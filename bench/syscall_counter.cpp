// Tracing a process's system calls: every syscall-entry stop counts one.
#include "bench/syscall_counter.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace tesselor::bench {

namespace {

using namespace std::chrono_literals;

constexpr int kSyscallStop = SIGTRAP | 0x80;  // with PTRACE_O_TRACESYSGOOD

std::string syscallName(long number) {
  static const std::pair<long, const char*> kNames[] = {
      {SYS_read, "read"},
      {SYS_write, "write"},
      {SYS_poll, "poll"},
      {SYS_ppoll, "ppoll"},
      {SYS_pselect6, "pselect6"},
      {SYS_select, "select"},
      {SYS_ioctl, "ioctl"},
      {SYS_rt_sigprocmask, "rt_sigprocmask"},
      {SYS_rt_sigaction, "rt_sigaction"},
      {SYS_clock_nanosleep, "clock_nanosleep"},
      {SYS_nanosleep, "nanosleep"},
      {SYS_clock_gettime, "clock_gettime"},
      {SYS_futex, "futex"},
      {SYS_writev, "writev"},
      {SYS_prctl, "prctl"},
  };
  for (const auto& [n, name] : kNames)
    if (n == number) return name;
  return "#" + std::to_string(number);
}

// Waits for the next stop of the tracee without blocking for good, so that a
// request to stop is seen even while the process sleeps in a call.
bool nextStop(pid_t pid, int& status, const std::atomic<bool>& stopping) {
  while (true) {
    const pid_t got = waitpid(pid, &status, __WALL | WNOHANG);
    if (got == pid) return true;
    if (got < 0 || stopping) return false;
    std::this_thread::sleep_for(50us);
  }
}

}  // namespace

SyscallCounter::SyscallCounter(pid_t pid) : pid_(pid), thread_([this] { trace(); }) {
  // Nothing the caller does next may come before the tracing has begun.
  while (!ready_) std::this_thread::sleep_for(50us);
}

SyscallCounter::~SyscallCounter() {
  stop();
}

bool SyscallCounter::stop() {
  if (!stopped_) {
    stopping_ = true;
    thread_.join();
    stopped_ = true;
  }
  return attached_;
}

void SyscallCounter::trace() {
  if (ptrace(PTRACE_SEIZE, pid_, nullptr, PTRACE_O_TRACESYSGOOD) != 0) {
    ready_ = true;
    return;
  }
  attached_ = true;
  ptrace(PTRACE_INTERRUPT, pid_, nullptr, nullptr);
  int status = 0;
  while (nextStop(pid_, status, stopping_)) {
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    int deliver = 0;
    if (WSTOPSIG(status) == kSyscallStop) {
      __ptrace_syscall_info info{};
      // The stop that began the tracing restarts the call it cut short; the
      // process itself made no new call.
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) > 0 &&
          info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr != SYS_restart_syscall)
        ++calls_[static_cast<long>(info.entry.nr)];
    } else if (status >> 16 == 0) {
      deliver = WSTOPSIG(status);  // a signal on its way to the process: pass it on
    }
    ptrace(PTRACE_SYSCALL, pid_, nullptr, deliver);
    ready_ = true;
  }
  ready_ = true;
  if (WIFEXITED(status) || WIFSIGNALED(status)) return;
  // Asked to stop: halt the process where it is, then let it go.
  ptrace(PTRACE_INTERRUPT, pid_, nullptr, nullptr);
  while (waitpid(pid_, &status, __WALL) == pid_) {
    if (WIFEXITED(status) || WIFSIGNALED(status)) return;
    const bool signal = WSTOPSIG(status) != kSyscallStop && status >> 16 == 0;
    ptrace(PTRACE_DETACH, pid_, nullptr, signal ? WSTOPSIG(status) : 0);
    return;
  }
}

long SyscallCounter::total() const {
  long sum = 0;
  for (const auto& [number, count] : calls_) sum += count;
  return sum;
}

std::string SyscallCounter::breakdown() const {
  std::vector<std::pair<long, long>> byCount(calls_.begin(), calls_.end());
  std::sort(byCount.begin(), byCount.end(),
            [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  for (const auto& [number, count] : byCount)
    text += (text.empty() ? "" : ", ") + syscallName(number) + " " + std::to_string(count);
  return text;
}

}  // namespace tesselor::bench

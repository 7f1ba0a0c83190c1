// SyscallCounter: counts the system calls another process's main thread makes
// while it is attached, by tracing it (ptrace) from a thread of its own. The
// tracing slows each call down, so timings taken meanwhile mean nothing.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace tesselor::bench {

class SyscallCounter {
 public:
  // Starts tracing at once; the count runs until stop() or the end of the counter.
  explicit SyscallCounter(pid_t pid);
  ~SyscallCounter();
  SyscallCounter(const SyscallCounter&) = delete;
  SyscallCounter& operator=(const SyscallCounter&) = delete;

  // Lets the process go; false when it could not be traced at all.
  bool stop();
  long total() const;
  // "write 48, read 24, ..." most frequent first.
  std::string breakdown() const;

 private:
  void trace();

  pid_t pid_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> ready_{false};  // attached and running again
  bool attached_ = false;
  bool stopped_ = false;
  std::map<long, long> calls_;  // by system call number; written by the tracing thread
  std::thread thread_;
};

}  // namespace tesselor::bench

// What a running process has used, read from outside: CPU time (its CPU-time
// clock, nanoseconds; /proc/<pid>/stat ticks when that clock cannot be had),
// peak resident memory (VmHWM of /proc/<pid>/status), its threads' names and
// how often they have been switched out.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tesselor::bench {

// User and system time of all the process's threads so far, in seconds.
std::optional<double> cpuSeconds(pid_t pid);
// The CPU of the children the process has waited for (a launcher's cp and
// sha256sum, say), from /proc/<pid>/stat, in its 10 ms ticks.
std::optional<double> childrenCpuSeconds(pid_t pid);
// Peak resident set size in KiB.
std::optional<long> peakResidentKiB(pid_t pid);
std::vector<std::string> threadNames(pid_t pid);

struct ThreadCpu {
  std::string name;
  double seconds = 0;  // from /proc/<pid>/task/<tid>/stat, in clock ticks
};
// Each thread's CPU time so far, to tell which one uses it.
std::vector<ThreadCpu> threadCpu(pid_t pid);

// How often the process's threads, every one of them, have been switched out
// so far (voluntary_ctxt_switches and nonvoluntary_ctxt_switches of each task):
// a thread that sleeps without waking adds nothing, one that wakes adds one a
// wake-up. A thread that has ended takes its count with it.
long contextSwitches(pid_t pid);

}  // namespace tesselor::bench

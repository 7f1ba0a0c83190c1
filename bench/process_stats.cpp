// Reading another process's CPU time, memory peak and threads.
#include "bench/process_stats.h"

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tesselor::bench {

namespace {

std::string procPath(pid_t pid, const std::string& leaf) {
  return "/proc/" + std::to_string(pid) + "/" + leaf;
}

// utime and stime (fields 14 and 15), after the command name in parentheses;
// with `children`, cutime and cstime (16 and 17): the children waited for.
std::optional<double> statSeconds(const std::filesystem::path& statFile, bool children = false) {
  std::ifstream in(statFile);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may itself hold spaces and parentheses, so the last ')' is the one that ends
  // it.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Skipping the parenthesis and the space after it makes field 3, the state, the first one read.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Reads past the eleven fields 3 to 13, which leaves utime next in the stream.
  for (int i = 3; i <= 13 && fields >> field; ++i) {
  }
  long user = 0, system = 0;
  if (!(fields >> user >> system)) return std::nullopt;
  // The second pair overwrites the first, so the result holds the children's time alone, not the
  // sum of both.
  if (children && !(fields >> user >> system)) return std::nullopt;
  // Ticks to seconds: at 100 ticks a second, 150 ticks give 1.5.
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

std::optional<double> cpuSeconds(pid_t pid) {
  clockid_t clock{};
  timespec time{};
  // Both calls return 0 on success; if either fails, the coarser tick count is used instead.
  if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &time) == 0)
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
  return statSeconds(procPath(pid, "stat"));
}

std::optional<double> childrenCpuSeconds(pid_t pid) {
  return statSeconds(procPath(pid, "stat"), true);
}

std::optional<long> peakResidentKiB(pid_t pid) {
  std::ifstream in(procPath(pid, "status"));
  std::string line;
  while (std::getline(in, line)) {
    // The number starts after the six characters of the label; stol skips the blanks before it and
    // stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return std::nullopt;
}

std::vector<std::string> threadNames(pid_t pid) {
  std::vector<std::string> names;
  for (const ThreadCpu& thread : threadCpu(pid)) names.push_back(thread.name);
  return names;
}

std::vector<ThreadCpu> threadCpu(pid_t pid) {
  std::vector<ThreadCpu> threads;
  std::error_code error;
  // With the error code, a task folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& task : std::filesystem::directory_iterator(procPath(pid, "task"), error)) {
    std::ifstream in(task.path() / "comm");
    ThreadCpu thread;
    // A thread can end between the listing and this read, and is then left out.
    if (!std::getline(in, thread.name)) continue;
    thread.seconds = statSeconds(task.path() / "stat").value_or(0);
    threads.push_back(thread);
  }
  return threads;
}

long contextSwitches(pid_t pid) {
  long switches = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(procPath(pid, "task"), error)) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line)) {
      // This text ends both the voluntary and the nonvoluntary label, so one search adds up both:
      // 12 and 3 give 15.
      if (line.find("ctxt_switches:") == std::string::npos) continue;
      switches += std::stol(line.substr(line.find(':') + 1));
    }
  }
  return switches;
}

}  // namespace tesselor::bench

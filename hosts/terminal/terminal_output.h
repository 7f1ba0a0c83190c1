// TerminalOutput: the game's writes to the terminal, none of which may block it
// for ever. A terminal that stops reading (an ssh connection that stalls, a
// window frozen) must not keep the game from noticing a hang-up and saving the
// quilt, so on a terminal the game writes through a descriptor of its own,
// opened without blocking (the shell's descriptor, shared with it, is left as it
// was), and waits for room on the terminal and on the signals' wake pipe at once.
// A frame that the terminal has taken nothing of for kStallLimit is given up;
// the last writes on the way out are bounded by kLastWriteLimit in all.
#pragma once

#include <chrono>
#include <string_view>

namespace tesselor::host {

class TerminalOutput {
 public:
  static constexpr std::chrono::milliseconds kStallLimit{2000};
  static constexpr std::chrono::milliseconds kLastWriteLimit{250};

  // Writes to standard output; `wakeFd` is the signals' wake pipe (-1: none).
  explicit TerminalOutput(int wakeFd);
  ~TerminalOutput();
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // The descriptor the writes go to (for the crash restore and the window size).
  int descriptor() const { return fd_; }

  // Writes all of `text` unless an interrupting signal comes first or the
  // terminal takes nothing for kStallLimit. Whether all of it went out.
  bool writeFrame(std::string_view text);
  // Writes `text` on the way out, giving up after kLastWriteLimit.
  bool writeLast(std::string_view text);

 private:
  enum class Ending { kOnSignalOrStall, kAtDeadline };
  bool writeUntil(std::string_view text, Ending ending);
  // Waits for room on a descriptor that would block; false when time is up.
  bool waitForRoom(std::chrono::steady_clock::time_point until);

  int fd_;
  bool ownFd_ = false;  // opened here without blocking; otherwise stdout as it is
  int wakeFd_;
};

}  // namespace tesselor::host

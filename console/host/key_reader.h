// KeyReader: the player's keys from an input descriptor, in the order typed.
// Bytes are read as they come (never blocking unless asked to wait), decoded with
// decodeKey and queued, so keys typed while the game is busy wait their turn. A
// sequence left pending (a lone ESC, a CR that may be half of CR LF) is settled
// once no further byte has come for kPendingTimeout.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace tesselor::host {

inline constexpr std::chrono::milliseconds kPendingTimeout{30};  // Escape well within 50 ms

class KeyReader {
 public:
  explicit KeyReader(int inputFd) : inputFd_(inputFd) {}

  // Takes every byte already waiting on the input, and settles a pending
  // sequence whose time is up. Notes the end of the input (end of file or a read
  // error) instead of failing.
  void readAvailable();
  // The oldest decoded key, if any.
  std::optional<std::string> takeKey();
  // The input has ended; keys decoded before the end are still taken first.
  bool ended() const { return ended_; }
  // Sleeps until the input has bytes, wakeFd is readable (-1: none), or a
  // pending sequence times out. Returns at once once the input has ended.
  // Blocks until input, a wake-up, or `limitMs` (-1: no limit) has passed.
  // Returns whether wakeFd was found readable.
  bool waitForInput(int wakeFd, int limitMs = -1) const;

 private:
  void decodeBuffer(bool timedOut);
  int pollTimeoutMs() const;

  int inputFd_;
  std::string bytes_;  // received, not yet decoded: empty or a pending sequence
  std::deque<std::string> keys_;
  std::chrono::steady_clock::time_point lastByteAt_;
  bool ended_ = false;
};

}  // namespace tesselor::host

// KeyReader: the player's keys from an input descriptor, in the order typed.
// Bytes are read as they come (never blocking unless asked to wait), decoded with
// decodeKey and queued, so keys typed while the game is busy wait their turn. A
// sequence left pending (a lone ESC, a CR that may be half of CR LF) is settled
// once no further byte has come for kPendingTimeout.
//
// Like a PC's keyboard buffer, the queue holds kMostHeldKeys keys, and keys typed
// while it is full are dropped. The input itself is always read to its end, so a
// paste or a held key never leaves a backlog in the terminal (where a Ctrl-C
// behind it would wait too) and a full queue never leaves the input readable.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace tesselor::host {

inline constexpr std::chrono::milliseconds kPendingTimeout{30};  // Escape well within 50 ms
inline constexpr std::size_t kMostHeldKeys = 16;

class KeyReader {
 public:
  explicit KeyReader(int inputFd) : inputFd_(inputFd) {}

  // Takes every byte already waiting on the input (up to a limit per call that no
  // typist reaches), and settles a pending sequence whose time is up. Notes the
  // end of the input (end of file or a read error) instead of failing. Right
  // after a wait, what the wait saw of the input stands in for a fresh look.
  void readAvailable();
  // The oldest decoded key, if any.
  std::optional<std::string> takeKey();
  // The input has ended; keys decoded before the end are still taken first.
  bool ended() const { return ended_; }
  // No key queued and no sequence pending: a wait is all that can bring a key.
  bool holdsNothing() const { return keys_.empty() && bytes_.empty(); }
  // Sleeps until the input has bytes, wakeFd is readable (-1: none), a pending
  // sequence times out, or `limit` (none: no limit) has passed. Once the input
  // has ended only the wake-up or the limit end it (at once without a limit).
  // Returns whether wakeFd was found readable.
  bool waitForInput(int wakeFd, std::optional<std::chrono::nanoseconds> limit = std::nullopt);

 private:
  // What the last wait saw of the input, until readAvailable uses it.
  enum class InputSeen { kUnknown, kReadable, kQuiet };

  void decodeBuffer(bool timedOut);
  std::optional<std::chrono::nanoseconds> pendingTimeLeft() const;

  int inputFd_;
  std::string bytes_;  // received, not yet decoded: empty or a pending sequence
  std::deque<std::string> keys_;
  std::chrono::steady_clock::time_point lastByteAt_;
  bool ended_ = false;
  InputSeen inputSeen_ = InputSeen::kUnknown;
};

}  // namespace tesselor::host

// Reading, decoding and queueing the player's keys; the pending-sequence timeout.
#include "hosts/terminal/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "hosts/terminal/key_decoder.h"

namespace tesselor::host {
namespace {

constexpr std::size_t kReadChunk = 4096;
// What one call takes at most, so a flood that never pauses still lets the
// caller look at its signals between calls.
constexpr std::size_t kMostBytesPerCall = 16 * kReadChunk;

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

// poll with a timeout to the nanosecond (none: no timeout), so a pause ends on
// its own time rather than on the next whole millisecond.
int pollFor(pollfd* fds, nfds_t count, std::optional<std::chrono::nanoseconds> timeout) {
  if (!timeout) return ppoll(fds, count, nullptr, nullptr);
  const auto nanos = std::max(timeout->count(), std::chrono::nanoseconds::rep{0});
  const timespec ts{static_cast<time_t>(nanos / 1'000'000'000),
                    static_cast<long>(nanos % 1'000'000'000)};
  return ppoll(fds, count, &ts, nullptr);
}

}  // namespace

void KeyReader::readAvailable() {
  const InputSeen seen = std::exchange(inputSeen_, InputSeen::kUnknown);
  bool seenReadable = seen == InputSeen::kReadable;
  std::size_t taken = 0;
  while (!ended_ && seen != InputSeen::kQuiet && taken < kMostBytesPerCall &&
         (std::exchange(seenReadable, false) || readable(inputFd_))) {
    char chunk[kReadChunk];
    const ssize_t n = read(inputFd_, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      ended_ = true;
      break;
    }
    bytes_.append(chunk, static_cast<std::size_t>(n));
    taken += static_cast<std::size_t>(n);
    decodeBuffer(false);
    if (!bytes_.empty()) lastByteAt_ = std::chrono::steady_clock::now();
    if (static_cast<std::size_t>(n) < sizeof chunk) break;  // a short read took all there was
  }
  // Only an unfinished sequence waits on the clock.
  if (bytes_.empty()) return;
  if (ended_ || std::chrono::steady_clock::now() - lastByteAt_ >= kPendingTimeout) {
    decodeBuffer(true);
  }
}

void KeyReader::decodeBuffer(bool timedOut) {
  std::size_t start = 0;
  while (start < bytes_.size()) {
    const KeyDecode d = decodeKey(std::string_view(bytes_).substr(start), timedOut);
    if (d.status == KeyDecode::Status::kPartial) break;
    if (d.status == KeyDecode::Status::kComplete && keys_.size() < kMostHeldKeys) {
      keys_.push_back(d.key);
    }
    start += d.consumed;
  }
  bytes_.erase(0, start);
}

std::optional<std::string> KeyReader::takeKey() {
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<std::chrono::nanoseconds> KeyReader::pendingTimeLeft() const {
  if (bytes_.empty()) return std::nullopt;
  return kPendingTimeout - (std::chrono::steady_clock::now() - lastByteAt_);
}

bool KeyReader::waitForInput(int wakeFd, std::optional<std::chrono::nanoseconds> limit) {
  inputSeen_ = InputSeen::kUnknown;
  if (ended_) {
    // At its end the input is readable for ever: only the wake-up or the limit
    // can end the wait.
    if (!limit || wakeFd < 0) {
      if (limit) pollFor(nullptr, 0, limit);
      return false;
    }
    pollfd wake{wakeFd, POLLIN, 0};
    return pollFor(&wake, 1, limit) > 0 && (wake.revents & POLLIN);
  }
  pollfd fds[2] = {{inputFd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  auto timeout = pendingTimeLeft();
  if (limit && (!timeout || *limit < *timeout)) timeout = limit;
  const int ready = pollFor(fds, wakeFd >= 0 ? 2 : 1, timeout);
  if (ready < 0) return false;  // a signal: its flag and the wake pipe tell the rest
  inputSeen_ = fds[0].revents != 0 ? InputSeen::kReadable : InputSeen::kQuiet;
  return wakeFd >= 0 && (fds[1].revents & POLLIN);
}

}  // namespace tesselor::host

// Reading, decoding and queueing the player's keys; the pending-sequence timeout.
#include "console/host/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/host/key_decoder.h"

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

}  // namespace

void KeyReader::readAvailable() {
  std::size_t taken = 0;
  while (!ended_ && taken < kMostBytesPerCall && readable(inputFd_)) {
    char chunk[kReadChunk];
    const ssize_t n = read(inputFd_, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      ended_ = true;
      break;
    }
    bytes_.append(chunk, static_cast<std::size_t>(n));
    taken += static_cast<std::size_t>(n);
    lastByteAt_ = std::chrono::steady_clock::now();
    decodeBuffer(false);
  }
  const bool timeIsUp = std::chrono::steady_clock::now() - lastByteAt_ >= kPendingTimeout;
  if (!bytes_.empty() && (ended_ || timeIsUp)) decodeBuffer(true);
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

int KeyReader::pollTimeoutMs() const {
  if (bytes_.empty()) return -1;
  const auto left = kPendingTimeout - (std::chrono::steady_clock::now() - lastByteAt_);
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > 0 ? static_cast<int>(ms) : 0;
}

bool KeyReader::waitForInput(int wakeFd, int limitMs) const {
  if (ended_) {
    // At its end the input is readable for ever: only the wake-up or the limit
    // can end the wait.
    if (limitMs < 0 || wakeFd < 0) {
      if (limitMs > 0) poll(nullptr, 0, limitMs);
      return false;
    }
    pollfd wake{wakeFd, POLLIN, 0};
    return poll(&wake, 1, limitMs) > 0 && (wake.revents & POLLIN);
  }
  pollfd fds[2] = {{inputFd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  int timeout = pollTimeoutMs();
  if (limitMs >= 0 && (timeout < 0 || limitMs < timeout)) timeout = limitMs;
  const bool woken = poll(fds, wakeFd >= 0 ? 2 : 1, timeout) > 0 && (fds[1].revents & POLLIN);
  return wakeFd >= 0 && woken;
}

}  // namespace tesselor::host

// Bounded reading of a quilt file.
#include "tools/quilts/quilt_file_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tesselor {
namespace {

constexpr const char* kTooLarge =
    "larger than 1 MiB, not a quilt file (the game's own is about 20 KB)";

QuiltFileInput failed(std::string problem) {
  return {false, {}, std::move(problem)};
}

QuiltFileInput failedWith(const char* what, int error) {
  return failed(std::string(what) + ": " + std::strerror(error));
}

// Reads to the end, but stops one byte past the limit.
QuiltFileInput readBounded(int fd) {
  QuiltFileInput input;
  char buffer[65536];
  while (input.content.size() <= kMaxCheckedSize) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failedWith("cannot read", errno);
    if (got == 0) {
      input.read = true;
      return input;
    }
    input.content.append(buffer, static_cast<std::size_t>(got));
  }
  return failed(kTooLarge);
}

// Opened without waiting, so a FIFO with no writer is refused, not waited on.
QuiltFileInput readRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failedWith("cannot open", errno);
  struct stat status {};
  QuiltFileInput input;
  if (fstat(fd, &status) != 0)
    input = failedWith("cannot read", errno);
  else if (!S_ISREG(status.st_mode))
    input = failed("not a regular file");
  else if (static_cast<unsigned long long>(status.st_size) > kMaxCheckedSize)
    input = failed(kTooLarge);
  else
    input = readBounded(fd);
  ::close(fd);
  return input;
}

}  // namespace

QuiltFileInput readQuiltFile(const std::string& path) {
  return path == "-" ? readBounded(STDIN_FILENO) : readRegularFile(path);
}

}  // namespace tesselor

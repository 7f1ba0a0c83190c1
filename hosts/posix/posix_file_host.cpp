// PosixFileHost: the game's files in the real current directory.
#include "hosts/posix/posix_file_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace tesselor {
namespace {

// A NUL would silently cut the name short on its way to the system.
bool passesToSystem(const std::string& name) {
  return name.find('\0') == std::string::npos;
}

// The game opens without waiting, so that a FIFO or a device under its file name
// cannot hang it, and keeps only regular files; those then read and write as usual.
int keepRegularFile(int fd, int& handle) {
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : ENODEV;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error != 0) {
    ::close(fd);
    return error;
  }
  handle = fd;
  return 0;
}

// Far more than any player's chain of links; the system's own limit is 40.
constexpr int kMostLinks = 40;
constexpr int kDraftAttempts = 100;

// "dir/" of "dir/name"; "" for a name in the current directory.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int linkTarget(const std::string& link, std::string& target) {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
  if (n < 0) return errno;
  if (static_cast<std::size_t>(n) == buffer.size()) return ENAMETOOLONG;
  buffer.resize(static_cast<std::size_t>(n));
  target = buffer.front() == '/' ? buffer : folderOf(link) + buffer;
  return 0;
}

// A rename is on the disk only once the folder that holds the names is: without
// this, a power cut just after a save could bring back the old save, or none.
// A file system that cannot sync a folder (EINVAL) has nothing more to offer.
int syncFolderOf(const std::string& path) {
#ifdef __EMSCRIPTEN__
  // The page's folder lives in memory: what makes its saves last is the
  // browser storage's confirmation (BrowserFileHost), and a sync here only
  // holds up a save made as the page closes.
  (void)path;
  return 0;
#else
  const std::string folder = folderOf(path);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int result = 0;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  const int error = result == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
#endif
}

}  // namespace

PosixFileHost::PosixFileHost() {
  std::signal(SIGXFSZ, SIG_IGN);
}

int PosixFileHost::openRead(const std::string& name, int& handle) {
  if (!passesToSystem(name)) return EINVAL;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  return keepRegularFile(fd, handle);
}

int PosixFileHost::openWrite(const std::string& name, int& handle) {
  if (!passesToSystem(name)) return EINVAL;
  // Emptied only once it is known to be a regular file.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return errno;
  if (const int error = keepRegularFile(fd, handle); error != 0) return error;
  if (::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  return 0;
}

int PosixFileHost::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  ssize_t n = 0;
  do {
    n = ::read(handle, buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno;
  got = static_cast<std::size_t>(n);
  return 0;
}

int PosixFileHost::size(int handle, std::uint64_t& bytes) {
  struct stat info {};
  if (::fstat(handle, &info) != 0) return errno;
  bytes = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

// Keeps going after a partial write: the system then either takes the rest or says why not.
int PosixFileHost::write(int handle, const char* data, std::size_t size, std::size_t& written) {
  written = 0;
  while (written < size) {
    const ssize_t n = ::write(handle, data + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

int PosixFileHost::sync(int handle) {
  int result = 0;
  do {
    result = ::fsync(handle);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

int PosixFileHost::close(int handle) {
  // On an interrupted close the descriptor is gone all the same; retrying could close
  // someone else's.
  if (::close(handle) != 0 && errno != EINTR) return errno;
  return 0;
}

int PosixFileHost::finalPath(const std::string& name, std::string& path) {
  if (!passesToSystem(name)) return EINVAL;
  path = name;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(info.st_mode)) return 0;
    std::string target;
    if (const int error = linkTarget(path, target); error != 0) return error;
    path = std::move(target);
  }
  return ELOOP;
}

// Named after the process and a count, so two games saving at once never meet;
// O_EXCL passes over any name that is taken, a player's file or a link alike.
int PosixFileHost::createDraft(const std::string& beside, std::string& draft, int& handle) {
  if (!passesToSystem(beside)) return EINVAL;
  for (int attempt = 0; attempt < kDraftAttempts; ++attempt) {
    draft = beside + ".draft-" + std::to_string(::getpid()) + "-" + std::to_string(++drafts_);
    const int fd = ::open(draft.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) {
      handle = fd;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int PosixFileHost::rename(const std::string& from, const std::string& to) {
  if (!passesToSystem(from) || !passesToSystem(to)) return EINVAL;
  if (::rename(from.c_str(), to.c_str()) != 0) return errno;
  return syncFolderOf(to);
}

// Where the file system cannot refuse to replace by itself, a look first does.
int PosixFileHost::renameNoReplace(const std::string& from, const std::string& to) {
  if (!passesToSystem(from) || !passesToSystem(to)) return EINVAL;
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return syncFolderOf(to);
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) return EEXIST;
  return rename(from, to);
}

int PosixFileHost::remove(const std::string& name) {
  if (!passesToSystem(name)) return EINVAL;
  return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

std::vector<std::string> PosixFileHost::listNames() {
  std::vector<std::string> names;
  DIR* directory = ::opendir(".");
  if (directory == nullptr) return names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  return names;
}

}  // namespace tesselor

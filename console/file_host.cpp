// The two file hosts: PosixFileHost on the real current directory, and
// MemoryFileHost, files in a map with faults on demand for tests and fuzzing.
#include "console/file_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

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
  // On an error the descriptor is closed here and handle stays untouched, so callers only pass the
  // code on; errno was copied before close could change it.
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

// Reads one link, without checking whether its target exists. readlink adds no terminator and cuts
// a long target without notice, so a completely filled buffer counts as too long.
int linkTarget(const std::string& link, std::string& target) {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
  if (n < 0) return errno;
  if (static_cast<std::size_t>(n) == buffer.size()) return ENAMETOOLONG;
  buffer.resize(static_cast<std::size_t>(n));
  // A relative target starts from the link's own folder: "saves/a" pointing to "b" gives
  // "saves/b", while "/x/b" stands as it is.
  target = buffer.front() == '/' ? buffer : folderOf(link) + buffer;
  return 0;
}

}  // namespace

PosixFileHost::PosixFileHost() {
  // By default this signal ends the process when a write passes the file size limit. Ignored, the
  // write fails with EFBIG instead, which FileChannels turns into a full disk. The setting holds
  // for the whole process.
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
  // keepRegularFile has already set handle by now, so after a failure here it names a closed
  // descriptor: callers may use handle only when the result is 0.
  if (::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  return 0;
}

// A signal that arrives before any byte is read restarts the call. The end of the file is a
// success with got at 0, which FileChannels::peek takes as the end of the data.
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
    // written keeps what went through before the error: of 100 bytes with 60 taken, the caller
    // gets ENOSPC and 60, and writeBytes raises a full disk.
    if (n < 0) return errno;
    // Without this a system that takes nothing and reports nothing would keep the loop going
    // forever.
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

// Follows links one step at a time until path names something that is not a link. A missing name
// is a success too, since a new file may be created there: "a" linking to an absent "b" gives "b".
// After 40 links it gives ELOOP, and path is then only where the walk stopped.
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
    // The draft's path begins with that of the file it is to replace, so both share a folder and
    // the later rename stays within one file system. The count rises on each attempt, so a taken
    // name is not tried twice.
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
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Where the file system cannot refuse to replace by itself, a look first does.
int PosixFileHost::renameNoReplace(const std::string& from, const std::string& to) {
  if (!passesToSystem(from) || !passesToSystem(to)) return EINVAL;
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two mean that the file system or the kernel lacks the no-replace rename; any other
  // error, EEXIST included, is the answer.
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  struct stat info {};
  // lstat looks at the name itself, so a link that leads nowhere still counts as taken.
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
  // An unreadable directory gives an empty list, not an error; FileChannels then uses the name
  // exactly as the game gave it.
  if (directory == nullptr) return names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  return names;
}

// The limit is a budget for all later writes to that name together, not for each one, and
// reopening the file does not renew it.
void MemoryFileHost::failWritesAfter(const std::string& name, std::size_t limit, int error) {
  writeLimits_[name] = WriteLimit{limit, error};
}

// Also strikes createDraft when name is the draft's, such as "save~1". The fault stays until it is
// set again, and an error of 0 lifts it.
void MemoryFileHost::failOpen(const std::string& name, int error) {
  openFaults_[name] = error;
}
void MemoryFileHost::failSync(const std::string& name, int error) {
  syncFaults_[name] = error;
}
void MemoryFileHost::failReads(const std::string& name, int error) {
  readFaults_[name] = error;
}
void MemoryFileHost::failRename(int error) {
  renameFault_ = error;
}
int MemoryFileHost::openCount() const {
  return static_cast<int>(open_.size());
}

namespace {

int faultFor(const std::map<std::string, int>& faults, const std::string& name) {
  const auto found = faults.find(name);
  return found == faults.end() ? 0 : found->second;
}

}  // namespace

int MemoryFileHost::openRead(const std::string& name, int& handle) {
  if (const int fault = faultFor(openFaults_, name); fault != 0) return fault;
  if (files.find(name) == files.end()) return ENOENT;
  handle = nextHandle_++;
  open_[handle] = Open{name, 0, false};
  return 0;
}

int MemoryFileHost::openWrite(const std::string& name, int& handle) {
  if (const int fault = faultFor(openFaults_, name); fault != 0) return fault;
  files[name].clear();
  handle = nextHandle_++;
  open_[handle] = Open{name, 0, true};
  return 0;
}

int MemoryFileHost::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  const auto open = open_.find(handle);
  if (open == open_.end() || open->second.writing) return EBADF;
  if (const int fault = faultFor(readFaults_, open->second.name); fault != 0) return fault;
  const auto file = files.find(open->second.name);
  // A handle whose file was replaced or removed has had its name cleared and finds no entry, so it
  // reads as ended.
  if (file == files.end()) return 0;
  const std::string& content = file->second;
  // Another handle may have emptied the file since; without the cap the subtraction below would
  // wrap to a huge size.
  const std::size_t position = std::min(open->second.position, content.size());
  got = std::min(size, content.size() - position);
  std::memcpy(buffer, content.data() + position, got);
  open->second.position = position + got;
  return 0;
}

int MemoryFileHost::size(int handle, std::uint64_t& bytes) {
  const auto open = open_.find(handle);
  if (open == open_.end()) return EBADF;
  const auto file = files.find(open->second.name);
  bytes = file == files.end() ? 0 : file->second.size();
  return 0;
}

int MemoryFileHost::write(int handle, const char* data, std::size_t size, std::size_t& written) {
  written = 0;
  const auto open = open_.find(handle);
  if (open == open_.end() || !open->second.writing) return EBADF;
  std::size_t accepted = size;
  int error = 0;
  if (const auto limit = writeLimits_.find(open->second.name); limit != writeLimits_.end()) {
    // With 10 left, a write of 6 passes and leaves 4; the next 6 store 4 bytes and return the
    // error with written at 4.
    accepted = std::min(size, limit->second.limit);
    limit->second.limit -= accepted;
    if (accepted < size) error = limit->second.error;
  }
  const auto file = files.find(open->second.name);
  if (file != files.end()) {
    std::string& content = file->second;
    const std::size_t position = std::min(open->second.position, content.size());
    // Overwrites what lies at the position and adds the rest at the end: 4 bytes written at
    // position 3 of a 5-byte file replace 2 and leave it 7 long.
    content.replace(position, std::min(accepted, content.size() - position), data, accepted);
  }
  open->second.position += accepted;
  written = accepted;
  return error;
}

int MemoryFileHost::sync(int handle) {
  const auto open = open_.find(handle);
  if (open == open_.end()) return EBADF;
  return faultFor(syncFaults_, open->second.name);
}

int MemoryFileHost::close(int handle) {
  return open_.erase(handle) == 1 ? 0 : EBADF;
}

int MemoryFileHost::finalPath(const std::string& name, std::string& path) {
  path = name;
  return 0;
}

int MemoryFileHost::createDraft(const std::string& beside, std::string& draft, int& handle) {
  for (int count = 1;; ++count) {
    draft = beside + "~" + std::to_string(count);
    if (files.find(draft) == files.end()) break;
  }
  if (const int fault = faultFor(openFaults_, draft); fault != 0) return fault;
  files[draft];
  handle = nextHandle_++;
  open_[handle] = Open{draft, 0, true};
  return 0;
}

int MemoryFileHost::renameNoReplace(const std::string& from, const std::string& to) {
  if (files.find(to) != files.end()) return EEXIST;
  return rename(from, to);
}

int MemoryFileHost::rename(const std::string& from, const std::string& to) {
  if (renameFault_ != 0) return renameFault_;
  const auto source = files.find(from);
  if (source == files.end()) return ENOENT;
  // Renaming a file to itself must stop here, or the loop below would clear the names of its open
  // handles.
  if (from == to) return 0;
  std::string content = std::move(source->second);
  files.erase(source);
  files[to] = std::move(content);
  for (auto& [handle, open] : open_) {
    // Handles follow their file to its new name, and those on a file just replaced lose theirs, as
    // FileChannels::followRename does with its channels.
    if (open.name == to) {
      open.name.clear();
    } else if (open.name == from) {
      open.name = to;
    }
  }
  return 0;
}

int MemoryFileHost::remove(const std::string& name) {
  if (files.erase(name) == 0) return ENOENT;
  for (auto& [handle, open] : open_) {
    if (open.name == name) open.name.clear();
  }
  return 0;
}

std::vector<std::string> MemoryFileHost::listNames() {
  std::vector<std::string> names;
  for (const auto& [name, content] : files) names.push_back(name);
  return names;
}

}  // namespace tesselor

// MemoryFileHost: files in a map, with faults on demand for tests and fuzzing.
#include "tests/support/memory_file_host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tesselor {

// Simulates a file system in which a handle records only a name, a position and a direction, while
// the contents sit in one map keyed by name. Reads, writes and size queries look the name up again
// on each call, so renaming or removing a file must also correct the names held by open handles.
// Faults are kept by file name, except the single one for renames, and stay set until replaced; an
// error of 0 switches one off.
void MemoryFileHost::failWritesAfter(const std::string& name, std::size_t limit, int error) {
  writeLimits_[name] = WriteLimit{limit, error};
}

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
  // The fault is checked before anything is touched, so a refused open leaves the old contents
  // whole.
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
  if (file == files.end()) return 0;
  const std::string& content = file->second;
  // Another open can empty the file under this handle. Without the clamp the subtraction below
  // would wrap: at position 10 in a file cut to 4 bytes, this gives 4 and reads 0 bytes.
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
  // A handle whose file was removed or replaced has an empty name and reports 0 bytes.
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
    accepted = std::min(size, limit->second.limit);
    // The allowance belongs to the name and is used up across writes and reopenings. With a limit
    // of 10, two writes of 6 store 6 and then 4, the second returning the error along with written
    // = 4.
    limit->second.limit -= accepted;
    if (accepted < size) error = limit->second.error;
  }
  const auto file = files.find(open->second.name);
  if (file != files.end()) {
    std::string& content = file->second;
    const std::size_t position = std::min(open->second.position, content.size());
    // Overwrites what lies ahead and appends the rest: 5 bytes at position 8 of 10 replace 2 and
    // add 3, making 13.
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
  // Creates the empty entry at once, so the next draft beside the same file takes a higher number.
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
  // Must come before the move: otherwise the loop below would detach the handles open on this very
  // file.
  if (from == to) return 0;
  std::string content = std::move(source->second);
  files.erase(source);
  files[to] = std::move(content);
  for (auto& [handle, open] : open_) {
    // Handles on the replaced file lose their name, while those on the moved file follow it.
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
    // The handle itself stays open and counted until it is closed.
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

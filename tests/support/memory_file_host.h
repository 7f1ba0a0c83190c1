// MemoryFileHost: a FileHost for tests and fuzzing, its files in memory.
#pragma once

#include <map>

#include "console/file_host.h"

namespace tesselor {

// Files held in memory, with faults that can be switched on per file name. A file
// that is removed or replaced while open reads as ended and drops what is written to
// it. There are no links; drafts are named after the file they are to replace,
// "TESLR.PPT~1", "TESLR.PPT~2" and so on, skipping names that are taken.
class MemoryFileHost : public FileHost {
 public:
  std::map<std::string, std::string> files;

  // The next writes to `name` store at most `limit` bytes in all, then fail with `error`
  // (ENOSPC by default: a full disk part-way through a save).
  void failWritesAfter(const std::string& name, std::size_t limit, int error = 28);
  void failOpen(const std::string& name, int error);  // openRead / openWrite / createDraft
  void failSync(const std::string& name, int error);
  void failReads(const std::string& name, int error);
  void failRename(int error);
  int openCount() const;  // handles open now

  int openRead(const std::string& name, int& handle) override;
  int openWrite(const std::string& name, int& handle) override;
  int read(int handle, char* buffer, std::size_t size, std::size_t& got) override;
  int size(int handle, std::uint64_t& bytes) override;
  int write(int handle, const char* data, std::size_t size, std::size_t& written) override;
  int sync(int handle) override;
  int close(int handle) override;
  int finalPath(const std::string& name, std::string& path) override;
  int createDraft(const std::string& beside, std::string& draft, int& handle) override;
  int rename(const std::string& from, const std::string& to) override;
  int renameNoReplace(const std::string& from, const std::string& to) override;
  int remove(const std::string& name) override;
  std::vector<std::string> listNames() override;

 private:
  struct Open {
    std::string name;
    std::size_t position = 0;
    bool writing = false;
  };
  struct WriteLimit {
    std::size_t limit;
    int error;
  };
  std::map<int, Open> open_;
  std::map<std::string, WriteLimit> writeLimits_;
  std::map<std::string, int> openFaults_;
  std::map<std::string, int> syncFaults_;
  std::map<std::string, int> readFaults_;
  int renameFault_ = 0;
  int nextHandle_ = 3;
};

}  // namespace tesselor

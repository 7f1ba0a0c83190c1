// FileHost: the file operations FileChannels needs of the machine, so the same
// channel code runs on real files, on in-memory files (tests, fuzzing) and on
// files that fail on purpose (fault injection). Every call returns 0 or an errno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tesselor {

class FileHost {
 public:
  virtual ~FileHost() = default;
  virtual int openRead(const std::string& name, int& handle) = 0;
  virtual int openWrite(const std::string& name, int& handle) = 0;  // create or empty
  virtual int read(int handle, char* buffer, std::size_t size, std::size_t& got) = 0;
  virtual int size(int handle, std::uint64_t& bytes) = 0;  // of an open file
  virtual int write(int handle, const char* data, std::size_t size, std::size_t& written) = 0;
  virtual int sync(int handle) = 0;  // to stable storage
  virtual int close(int handle) = 0;
  // The file that replacing `name` must replace: through symbolic links to the file
  // they lead to, even one that does not exist yet; `name` itself when it is no link.
  virtual int finalPath(const std::string& name, std::string& path) = 0;
  // A new, empty file for writing in the folder of `beside`, under a name that no
  // file had: created exclusively, never through a link, never over anything.
  virtual int createDraft(const std::string& beside, std::string& draft, int& handle) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;  // replacing `to`
  virtual int renameNoReplace(const std::string& from, const std::string& to) = 0;  // EEXIST
  virtual int remove(const std::string& name) = 0;
  // Names of the entries in the current directory, for matching a name's case.
  virtual std::vector<std::string> listNames() = 0;
};

// Real files in the current directory. A write beyond the process's file size
// limit fails with EFBIG like any other write, rather than ending the process.
class PosixFileHost : public FileHost {
 public:
  PosixFileHost();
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
  unsigned drafts_ = 0;  // drafts made so far, for their names
};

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

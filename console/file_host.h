// FileHost: the file operations FileChannels needs of the machine, so the same
// channel code runs on real files, on in-memory files (tests, fuzzing) and on
// files that fail on purpose (fault injection). Every call returns 0 or an errno.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // Both renames are durable once they return 0: the folder holding `to` is synced.
  virtual int rename(const std::string& from, const std::string& to) = 0;  // replacing `to`
  virtual int renameNoReplace(const std::string& from, const std::string& to) = 0;  // EEXIST
  virtual int remove(const std::string& name) = 0;
  // Names of the entries in the current directory, for matching a name's case.
  virtual std::vector<std::string> listNames() = 0;
};

}  // namespace tesselor

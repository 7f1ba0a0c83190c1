// FileHost: the file operations FileChannels needs of the machine, so the same
// channel code runs on real files, on in-memory files (tests, fuzzing) and on
// files that fail on purpose (fault injection). Every call returns 0 or an errno.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tesselor {

class FileHost {
 public:
  virtual ~FileHost() = default;
  virtual int openRead(const std::string& name, int& handle) = 0;
  virtual int openWrite(const std::string& name, int& handle) = 0;  // create or empty
  virtual int read(int handle, char* buffer, std::size_t size, std::size_t& got) = 0;
  virtual int write(int handle, const char* data, std::size_t size, std::size_t& written) = 0;
  virtual int sync(int handle) = 0;  // to stable storage
  virtual int close(int handle) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& name) = 0;
  // Names of the entries in the current directory, for matching a name's case.
  virtual std::vector<std::string> listNames() = 0;
};

}  // namespace tesselor

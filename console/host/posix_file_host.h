// PosixFileHost: the FileHost of the real machine, on the current directory.
#pragma once

#include "console/file_host.h"

namespace tesselor {

// Real files in the current directory.
class PosixFileHost : public FileHost {
 public:
  int openRead(const std::string& name, int& handle) override;
  int openWrite(const std::string& name, int& handle) override;
  int read(int handle, char* buffer, std::size_t size, std::size_t& got) override;
  int write(int handle, const char* data, std::size_t size, std::size_t& written) override;
  int sync(int handle) override;
  int close(int handle) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& name) override;
  std::vector<std::string> listNames() override;
};

}  // namespace tesselor

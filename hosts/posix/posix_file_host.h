// PosixFileHost: the FileHost of the real machine, on the current directory.
#pragma once

#include "console/file_host.h"

namespace tesselor {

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

}  // namespace tesselor

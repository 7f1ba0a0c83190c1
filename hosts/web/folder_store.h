// FolderStore: where the browser keeps a game folder's files. Every call is
// complete when it returns: a file stored is kept whole, or the call fails and
// the file is as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesselor::web {

class FolderStore {
 public:
  virtual ~FolderStore() = default;
  // The file's size, or nothing when there is no such file.
  virtual std::optional<std::uint64_t> size(const std::string& name) = 0;
  // Up to `size` bytes from `offset` on into `buffer`; how many, or -errno.
  virtual long read(const std::string& name, std::uint64_t offset, char* buffer,
                    std::size_t size) = 0;
  // Stores the whole file under the name, replacing what it held; 0 or an errno.
  virtual int store(const std::string& name, std::string_view bytes) = 0;
  virtual int remove(const std::string& name) = 0;  // 0 or an errno
  virtual std::vector<std::string> names() = 0;
};

}  // namespace tesselor::web

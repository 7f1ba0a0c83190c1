// PageFolderStore: the FolderStore of the page, the game folder it chose (see
// page_folder.js), through the program's imports.
#pragma once

#include "hosts/web/folder_store.h"

namespace tesselor::web {

class PageFolderStore : public FolderStore {
 public:
  std::optional<std::uint64_t> size(const std::string& name) override;
  long read(const std::string& name, std::uint64_t offset, char* buffer, std::size_t size) override;
  int store(const std::string& name, std::string_view bytes) override;
  int remove(const std::string& name) override;
  std::vector<std::string> names() override;
};

}  // namespace tesselor::web

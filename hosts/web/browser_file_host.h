// BrowserFileHost: the game's folder in the browser, on a FolderStore. A file
// being written, and a draft above all, is held in memory; a save's rename puts
// the whole draft into the store in one call, so the stored save is always one
// whole save, and the rename reports what the store said. Nothing waits:
// whatever a handler of the page saves is stored by the time it returns.
#pragma once

#include <map>
#include <string>

#include "console/file_host.h"
#include "hosts/web/folder_store.h"

namespace tesselor::web {

class BrowserFileHost : public FileHost {
 public:
  explicit BrowserFileHost(FolderStore& store) : store_(store) {}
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
    bool writing = false;
    bool draft = false;
    std::uint64_t position = 0;  // reading
    std::string bytes;           // writing
  };
  Open* opened(int handle);
  bool exists(const std::string& name);
  int openNew(Open open, int& handle);

  FolderStore& store_;
  std::map<int, Open> open_;
  std::map<std::string, std::string> drafts_;  // closed drafts, not yet renamed
  int nextHandle_ = 1;
  unsigned draftCount_ = 0;
};

}  // namespace tesselor::web

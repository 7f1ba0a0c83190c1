// BrowserFileHost: the game's folder in the browser. Files live in the program's
// file system, whose folder is kept in the browser's storage (IndexedDB). A save
// ends with a rename; the rename counts only once the storage has confirmed every
// change, so "saved" on screen means saved across a reload.
#pragma once

#include "hosts/posix/posix_file_host.h"

namespace tesselor::web {

class BrowserFileHost : public PosixFileHost {
 public:
  int rename(const std::string& from, const std::string& to) override;
};

}  // namespace tesselor::web

// BrowserFileHost: renames confirmed by the browser's storage.
#include "hosts/web/browser_file_host.h"

#include "hosts/web/browser.h"

namespace tesselor::web {

int BrowserFileHost::rename(const std::string& from, const std::string& to) {
  if (const int error = PosixFileHost::rename(from, to)) return error;
  return tesselor_persist_files();
}

}  // namespace tesselor::web

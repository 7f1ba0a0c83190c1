// PageFolderStore: the page's game folder through the program's imports.
#include "hosts/web/page_folder_store.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "hosts/web/browser.h"

namespace tesselor::web {

namespace {

// The page's refusals as the errors the game names.
int errorOf(int refusal) {
  switch (refusal) {
    case 0:
      return 0;
    case kPageNoSuchFile:
      return ENOENT;
    case kPageStorageFull:
      return ENOSPC;
    case kPageNotAllowed:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace

std::optional<std::uint64_t> PageFolderStore::size(const std::string& name) {
  const double bytes = tesselor_file_size(name.c_str());
  // A negative answer means no size to give; 0 is passed on as the size of an empty file.
  if (bytes < 0) return std::nullopt;
  return static_cast<std::uint64_t>(bytes);
}

long PageFolderStore::read(const std::string& name, std::uint64_t offset, char* buffer,
                           std::size_t size) {
  // The import counts in int, so a larger request is cut to INT_MAX and ends as a short read.
  const int most = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
  const int got = tesselor_file_read(name.c_str(), static_cast<double>(offset), buffer, most);
  // A refusal arrives negated: it is flipped for errorOf and the errno negated again, so
  // -kPageNoSuchFile becomes -ENOENT.
  return got < 0 ? -errorOf(-got) : got;
}

int PageFolderStore::store(const std::string& name, std::string_view bytes) {
  return errorOf(tesselor_file_store(name.c_str(), bytes.data(), static_cast<int>(bytes.size())));
}

int PageFolderStore::remove(const std::string& name) {
  return errorOf(tesselor_file_remove(name.c_str()));
}

std::vector<std::string> PageFolderStore::names() {
  std::string buffer(256, '\0');
  int needed = tesselor_file_names(buffer.data(), static_cast<int>(buffer.size()));
  // The answer is the length the whole list needs, so a list over 256 bytes is fetched again at
  // that size.
  if (needed > static_cast<int>(buffer.size())) {
    buffer.assign(static_cast<std::size_t>(needed), '\0');
    needed = tesselor_file_names(buffer.data(), needed);
  }
  std::vector<std::string> names;
  std::size_t start = 0;
  // Should the second answer be larger still, the scan stays within the buffer.
  const std::size_t end = std::min(static_cast<std::size_t>(needed), buffer.size());
  while (start < end) {
    const std::size_t stop = buffer.find('\0', start);
    // A NUL ends each name: "a", NUL, "bc", NUL with needed 5 gives two names, and a tail with no
    // NUL before end is dropped.
    if (stop == std::string::npos || stop >= end) break;
    names.push_back(buffer.substr(start, stop - start));
    start = stop + 1;
  }
  return names;
}

}  // namespace tesselor::web

// BrowserFileHost: files on a FolderStore, drafts in memory until their rename.
#include "hosts/web/browser_file_host.h"

#include <cerrno>
#include <cstring>

namespace tesselor::web {

// The pointer goes into the map's own node: opening other files leaves it valid, but erasing this
// handle in close ends it.
BrowserFileHost::Open* BrowserFileHost::opened(int handle) {
  const auto found = open_.find(handle);
  return found == open_.end() ? nullptr : &found->second;
}

bool BrowserFileHost::exists(const std::string& name) {
  return drafts_.count(name) != 0 || store_.size(name).has_value();
}

int BrowserFileHost::openNew(Open open, int& handle) {
  // Handles count up and are not reused after a close, so a stale one finds nothing in open_ and
  // gets EBADF.
  handle = nextHandle_++;
  open_.emplace(handle, std::move(open));
  return 0;
}

int BrowserFileHost::openRead(const std::string& name, int& handle) {
  if (!store_.size(name)) return ENOENT;
  return openNew(Open{name, false, false, 0, {}}, handle);
}

// Created or emptied at once, as a real file would be; what is written is stored
// when it is synced or closed.
int BrowserFileHost::openWrite(const std::string& name, int& handle) {
  // The empty store comes first, so when it is refused no handle is made and the caller gets the
  // store's error.
  if (const int error = store_.store(name, {})) return error;
  return openNew(Open{name, true, false, 0, {}}, handle);
}

int BrowserFileHost::read(int handle, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  Open* open = opened(handle);
  if (open == nullptr || open->writing) return EBADF;
  const long count = store_.read(open->name, open->position, buffer, size);
  // A negative count is an error code with its sign turned; position moves only by what was really
  // read, so the next read carries on from there.
  if (count < 0) return static_cast<int>(-count);
  got = static_cast<std::size_t>(count);
  open->position += got;
  return 0;
}

int BrowserFileHost::size(int handle, std::uint64_t& bytes) {
  Open* open = opened(handle);
  if (open == nullptr) return EBADF;
  // While a file is being written its size is that of the buffer, which may be ahead of what the
  // store holds.
  if (open->writing) {
    bytes = open->bytes.size();
    return 0;
  }
  const std::optional<std::uint64_t> stored = store_.size(open->name);
  bytes = stored.value_or(0);
  return 0;
}

int BrowserFileHost::write(int handle, const char* data, std::size_t size, std::size_t& written) {
  written = 0;
  Open* open = opened(handle);
  if (open == nullptr || !open->writing) return EBADF;
  open->bytes.append(data, size);
  written = size;
  return 0;
}

int BrowserFileHost::sync(int handle) {
  Open* open = opened(handle);
  if (open == nullptr) return EBADF;
  if (!open->writing || open->draft) return 0;  // a draft is kept by its rename
  // Stores everything written since the open, not just the part added since the last sync, as each
  // store replaces the whole file.
  return store_.store(open->name, open->bytes);
}

int BrowserFileHost::close(int handle) {
  Open* open = opened(handle);
  if (open == nullptr) return EBADF;
  int error = 0;
  if (open->draft) {
    // Replaces the empty entry made by createDraft. Until this close, a rename would find only
    // that empty entry, so a draft must be closed before it is renamed.
    drafts_[open->name] = std::move(open->bytes);
  } else if (open->writing) {
    error = store_.store(open->name, open->bytes);
  }
  // The handle goes even when the store failed, and the buffer with it; the returned error is the
  // only report.
  open_.erase(handle);
  return error;
}

int BrowserFileHost::finalPath(const std::string& name, std::string& path) {
  path = name;  // the folder has no links
  return 0;
}

int BrowserFileHost::createDraft(const std::string& beside, std::string& draft, int& handle) {
  do {
    // The first draft beside "a.sav" is "a.sav.draft-1"; the counter is shared by all names, and
    // numbers already taken are passed over.
    draft = beside + ".draft-" + std::to_string(++draftCount_);
  } while (exists(draft));
  // Reserves the name while the draft is still open, so that exists and listNames see it.
  drafts_[draft] = {};
  return openNew(Open{draft, true, true, 0, {}}, handle);
}

// A draft goes into the store whole in one call; a stored file is copied, then
// its old name removed, so a failure part-way leaves both rather than neither.
int BrowserFileHost::rename(const std::string& from, const std::string& to) {
  if (const auto draft = drafts_.find(from); draft != drafts_.end()) {
    // On a refusal the draft stays in drafts_, so the rename can be tried again or the draft
    // removed.
    if (const int error = store_.store(to, draft->second)) return error;
    drafts_.erase(draft);
    return 0;
  }
  const std::optional<std::uint64_t> size = store_.size(from);
  if (!size) return ENOENT;
  // Must come before the copy: storing a file onto itself and then removing the old name would
  // delete it.
  if (from == to) return 0;
  std::string bytes(static_cast<std::size_t>(*size), '\0');
  const long count = store_.read(from, 0, bytes.data(), bytes.size());
  if (count < 0) return static_cast<int>(-count);
  // Cuts the buffer to what was read, so a short read does not store trailing zero bytes.
  bytes.resize(static_cast<std::size_t>(count));
  if (const int error = store_.store(to, bytes)) return error;
  return store_.remove(from);
}

int BrowserFileHost::renameNoReplace(const std::string& from, const std::string& to) {
  if (exists(to)) return EEXIST;
  return rename(from, to);
}

int BrowserFileHost::remove(const std::string& name) {
  if (drafts_.erase(name) != 0) return 0;
  if (!store_.size(name)) return ENOENT;
  return store_.remove(name);
}

std::vector<std::string> BrowserFileHost::listNames() {
  std::vector<std::string> names = store_.names();
  for (const auto& [name, bytes] : drafts_) names.push_back(name);
  return names;
}

}  // namespace tesselor::web

// Seeding and refreshing the game folder's shipped copies.
#include "hosts/launcher/shipped_copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace tesselor::host {
namespace {

// Far more than the shipped files or the record will ever hold.
constexpr std::size_t kLargestFile = 4 * 1024 * 1024;
constexpr std::string_view kRecordSeparator = "  ";

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// A regular file's bytes, read without waiting on a FIFO or a device and, with
// `followLinks` false, never through a link. Nothing for anything else.
std::optional<std::string> readRegularFile(const std::string& path, bool followLinks) {
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW);
  const int fd = open(path.c_str(), flags);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::string> bytes;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::size_t>(info.st_size) <= kLargestFile) {
    bytes.emplace();
    char buffer[16384];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || bytes->size() + static_cast<std::size_t>(n) > kLargestFile) {
        bytes.reset();
        break;
      }
      bytes->append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  return bytes;
}

// Any entry of the current directory under `name` in any case.
bool hasEntryIgnoringCase(std::string_view name) {
  DIR* folder = opendir(".");
  if (folder == nullptr) return true;  // unreadable: leave it alone
  bool found = false;
  while (const dirent* entry = readdir(folder)) {
    if (sameIgnoringCase(entry->d_name, name)) found = true;
  }
  closedir(folder);
  return found;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Puts the draft under `name`: over what is there, or only where nothing is.
// Where nothing may be replaced, a player's file put there meanwhile wins.
bool putInPlace(const std::string& draft, const std::string& name, bool replace) {
  if (replace) return rename(draft.c_str(), name.c_str()) == 0;
  if (renameat2(AT_FDCWD, draft.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system that cannot refuse by itself: a hard link refuses a name that
  // is taken, and the draft's own name then goes.
  if (link(draft.c_str(), name.c_str()) != 0) return false;
  unlink(draft.c_str());
  return true;
}

// Writes `bytes` under `name` by way of a draft beside it; on any failure the
// draft is removed and `name` is as it was.
bool writeByDraft(const std::string& name, std::string_view bytes, bool replace) {
  static int drafts = 0;
  const std::string draft =
      name + ".draft-" + std::to_string(getpid()) + "-" + std::to_string(++drafts);
  const int fd = open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = writeAll(fd, bytes) && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  if (written && putInPlace(draft, name, replace)) return true;
  unlink(draft.c_str());
  return false;
}

// Still exactly what was copied, and the game now ships something else.
bool isStaleCopy(const std::string& name, const std::string& copied, const std::string& shipped) {
  if (copied.empty() || copied == shipped) return false;
  const auto mine = readRegularFile(name, false);
  return mine && sha256Hex(*mine) == copied;
}

void syncCurrentFolder() {
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
  char hex[SHA256_DIGEST_STRING_LENGTH];
  SHA256Data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), hex);
  return hex;
}

std::map<std::string, std::string> readCopiesRecord(std::string_view text) {
  std::map<std::string, std::string> sums;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t gap = line.find(kRecordSeparator);
    if (gap == std::string_view::npos || gap == 0) continue;
    sums[std::string(line.substr(gap + kRecordSeparator.size()))] =
        std::string(line.substr(0, gap));
  }
  return sums;
}

std::string recordCopy(std::string_view text, std::string_view name, std::string_view checksum) {
  std::string kept;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const std::size_t gap = line.find(kRecordSeparator);
    const bool forName =
        gap != std::string_view::npos && line.substr(gap + kRecordSeparator.size()) == name;
    if (!forName && !line.empty()) kept.append(line).append("\n");
  }
  return kept.append(checksum).append(kRecordSeparator).append(name).append("\n");
}

void refreshShippedCopies(const std::string& shippedFolder) {
  // Past a file size limit a copy fails as on a full disk instead of ending the
  // game (the file host keeps it so for the saves).
  std::signal(SIGXFSZ, SIG_IGN);
  const std::string before = readRegularFile(kShippedCopiesRecord, false).value_or("");
  std::string record = before;
  const auto copied = readCopiesRecord(before);
  for (const char* name : kShippedNames) {
    const auto shipped = readRegularFile(shippedFolder + "/" + name, true);
    if (!shipped) continue;
    const std::string sum = sha256Hex(*shipped);
    const auto entry = copied.find(name);
    const std::string recorded = entry == copied.end() ? "" : entry->second;
    bool done = false;
    if (!hasEntryIgnoringCase(name)) {
      done = writeByDraft(name, *shipped, false);
    } else if (isStaleCopy(name, recorded, sum)) {
      done = writeByDraft(name, *shipped, true);
    }
    if (done) record = recordCopy(record, name, sum);
  }
  if (record == before) return;
  writeByDraft(kShippedCopiesRecord, record, true);
  syncCurrentFolder();
}

}  // namespace tesselor::host

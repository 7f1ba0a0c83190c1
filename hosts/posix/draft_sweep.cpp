// Sweeping the drafts of games that are gone.
#include "hosts/posix/draft_sweep.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>

namespace tesselor {
namespace {

// Deletes leftover drafts from the current directory. sweepDeadDrafts hands each entry's name to
// draftOwner, which reads a pid out of it or returns 0, and processGone then asks the system about
// that pid. A failure along the way is passed over silently, as the caller gets no result.
constexpr std::string_view kDraftMark = ".draft-";

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// A run of decimal digits, all of `text`; nothing when there is anything else.
std::optional<long> wholeNumber(std::string_view text) {
  long value = 0;
  if (text.empty() || text.size() > 18) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use without an error, so "12a" yields 12 and
  // only the end test rejects it.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Gone for good: no such process. One of another user's is there all the same.
bool processGone(long pid) {
  // Signal 0 delivers nothing; it only tests whether the pid exists.
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

// "TESLR.PPT.draft-412-3" leaves "412-3" once the save's name and the mark are off, so the result
// is 412; the count must parse too.
long draftOwner(std::string_view name, std::string_view saveName) {
  if (name.size() <= saveName.size() + kDraftMark.size()) return 0;
  if (!sameIgnoringCase(name.substr(0, saveName.size()), saveName)) return 0;
  std::string_view rest = name.substr(saveName.size());
  if (!rest.starts_with(kDraftMark)) return 0;
  rest.remove_prefix(kDraftMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos) return 0;
  const auto pid = wholeNumber(rest.substr(0, dash));
  if (!pid || *pid <= 0 || !wholeNumber(rest.substr(dash + 1))) return 0;
  return *pid;
}

void sweepDeadDrafts(std::string_view saveName) {
  DIR* folder = opendir(".");
  if (folder == nullptr) return;
  // The descriptor belongs to the stream, so closedir ends it and it needs no close of its own.
  const int fd = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    const long pid = draftOwner(entry->d_name, saveName);
    if (pid == 0 || !processGone(pid)) continue;
    struct stat info {};
    // Looks at the entry itself, so a link counts as a link and is skipped.
    if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
      continue;
    unlinkat(fd, entry->d_name, 0);
  }
  closedir(folder);
}

}  // namespace tesselor

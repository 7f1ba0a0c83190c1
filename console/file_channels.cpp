// FileChannels: channels 1 and 2 over a FileHost. Owns the cutting of items
// (delimited by blanks, commas and line ends), the writer, the matching of a name's
// case, and the translation of what the machine reports into failure codes.
#include "console/file_channels.h"

#include <algorithm>
#include <cerrno>

#include "console/failure.h"
#include "console/file_host.h"
#include "console/number_forms.h"
#include "console/number_reader.h"

namespace tesselor {
namespace {

constexpr char kBlank = ' ';
constexpr char kComma = ',';
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfData = 26;  // Ctrl-Z
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kBlockSize = 4096;
// No game file comes near a megabyte (a save is about 1 KiB, the quilt data some
// 20 KiB): a read that goes past one is of something else, and may be cut short.
constexpr std::size_t kLongReadBlocks = (1u << 20) / kBlockSize;

// What was being done when the machine said no: a missing file is "not found" when
// it is to be read, but a missing directory when it is to be created.
enum class Action { kOpenInput, kOpenOutput, kRename, kOther };

int failureFor(int error, Action action) {
  switch (error) {
    case ENOENT:
      if (action == Action::kOpenOutput) return kPathNotFound;
      if (action == Action::kOther) return kPathFileAccessError;
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file size limit: as full as a disk can be
      return kDiskFull;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENAMETOOLONG:
    case EILSEQ:
      return kBadFileName;
    default:
      return kPathFileAccessError;
  }
}

void check(int error, Action action) {
  if (error != 0) raiseFailure(failureFor(error, action));
}

// A name stays inside the current directory: no directory part, no "." or "..",
// and no NUL that would cut it short on its way to the machine.
void checkName(std::string_view name) {
  if (name.empty()) raiseFailure(kBadFileNameOrNumber);
  constexpr std::string_view kForbidden("/\0", 2);
  if (name == "." || name == ".." || name.find_first_of(kForbidden) != std::string_view::npos) {
    raiseFailure(kBadFileName);
  }
}

char lowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return lowerCase(x) == lowerCase(y); });
}

}  // namespace

FileChannels::~FileChannels() {
  for (Channel& channel : channels_) {
    if (channel.mode != Mode::kClosed) closeHandle(channel);
  }
}

FileChannels::Channel FileChannels::openChannel(Mode mode, int handle, std::string name) {
  Channel channel;
  channel.mode = mode;
  channel.handle = handle;
  channel.name = std::move(name);
  return channel;
}

FileChannels::Channel& FileChannels::numbered(int channel) {
  if (channel < 1 || channel > kChannels) raiseFailure(kBadFileNameOrNumber);
  return channels_[static_cast<std::size_t>(channel - 1)];
}

FileChannels::Channel& FileChannels::opened(int channel) {
  Channel& found = numbered(channel);
  if (found.mode == Mode::kClosed) raiseFailure(kBadFileNameOrNumber);
  return found;
}

FileChannels::Channel& FileChannels::forReading(int channel) {
  Channel& found = opened(channel);
  if (found.mode != Mode::kInput) raiseFailure(kInputPastEndOfFile);
  return found;
}

FileChannels::Channel& FileChannels::forWriting(int channel) {
  Channel& found = opened(channel);
  if (found.mode != Mode::kOutput) raiseFailure(kBadFileMode);
  return found;
}

FileChannels::Channel& FileChannels::freeChannel(int channel) {
  Channel& found = numbered(channel);
  if (found.mode != Mode::kClosed) raiseFailure(kFileAlreadyOpen);
  return found;
}

bool FileChannels::isOpen(int channel) const {
  return channel >= 1 && channel <= kChannels &&
         channels_[static_cast<std::size_t>(channel - 1)].mode != Mode::kClosed;
}

// The file a name stands for: the exact name if it exists, else the first name that
// differs from it only in case, so "TESLR.DAT" finds a file saved as "teslr.dat".
std::optional<std::string> FileChannels::existingName(std::string_view name) {
  std::optional<std::string> variant;
  for (std::string& entry : host_.listNames()) {
    if (entry == name) return entry;
    if (sameIgnoringCase(entry, name) && (!variant || entry < *variant)) variant = std::move(entry);
  }
  return variant;
}

void FileChannels::openForInput(std::string_view name, int channel) {
  Channel& target = freeChannel(channel);
  checkName(name);
  std::string hostName(name);
  int handle = -1;
  int error = host_.openRead(hostName, handle);
  if (error == ENOENT) {
    if (std::optional<std::string> variant = existingName(name); variant && *variant != name) {
      hostName = std::move(*variant);
      error = host_.openRead(hostName, handle);
    }
  }
  check(error, Action::kOpenInput);
  target = openChannel(Mode::kInput, handle, std::move(hostName));
  target.block.resize(kBlockSize);
}

void FileChannels::openForOutput(std::string_view name, int channel) {
  Channel& target = freeChannel(channel);
  checkName(name);
  // Writing into the player's existing file, whatever its case, rather than beside it.
  std::string hostName = existingName(name).value_or(std::string(name));
  for (const Channel& other : channels_) {
    if (other.mode != Mode::kClosed && other.name == hostName) raiseFailure(kFileAlreadyOpen);
  }
  int handle = -1;
  check(host_.openWrite(hostName, handle), Action::kOpenOutput);
  target = openChannel(Mode::kOutput, handle, std::move(hostName));
}

void FileChannels::openCopyForInput(int from, int to) {
  const Channel& source = forReading(from);
  Channel& target = freeChannel(to);
  // A file replaced since it was opened has no name left to open it by.
  if (source.name.empty()) raiseFailure(kPathFileAccessError);
  int handle = -1;
  check(host_.openRead(source.name, handle), Action::kOpenInput);
  target = openChannel(Mode::kInput, handle, source.name);
  target.block.resize(kBlockSize);
  const std::uint64_t place = source.blockStart + source.next;
  while (target.blockStart + target.next < place && peek(target)) advance(target);
}

std::optional<char> FileChannels::peek(Channel& channel) {
  if (channel.dataEnded) return std::nullopt;
  if (channel.next == channel.filled) {
    channel.blockStart += channel.filled;
    if (++channel.blocksRead > kLongReadBlocks && longReadCheck_) longReadCheck_();
    std::size_t got = 0;
    check(host_.read(channel.handle, channel.block.data(), channel.block.size(), got),
          Action::kOther);
    channel.next = 0;
    channel.filled = std::min(got, channel.block.size());
    if (channel.filled == 0) channel.dataEnded = true;
  }
  if (!channel.dataEnded && channel.block[channel.next] == kEndOfData) channel.dataEnded = true;
  if (channel.dataEnded) return std::nullopt;
  return channel.block[channel.next];
}

void FileChannels::skipBlanks(Channel& channel) {
  while (peek(channel) == kBlank) advance(channel);
}

// At a carriage return: it goes, and so does a line feed right after it.
void FileChannels::consumeLineEnd(Channel& channel) {
  advance(channel);
  if (peek(channel) == kLineFeed) advance(channel);
}

float FileChannels::readNumber(int channel) {
  Channel& source = forReading(channel);
  skipBlanks(source);
  if (!peek(source)) raiseFailure(kInputPastEndOfFile);
  NumberReader item;
  std::optional<char> c;
  std::size_t length = 0;
  while ((c = peek(source)) && *c != kBlank && *c != kComma && *c != kCarriageReturn) {
    if (length++ == kLongestItem) return item.value();
    item.add(*c);
    advance(source);
  }
  if (c == kCarriageReturn) {
    consumeLineEnd(source);
  } else if (c == kComma) {
    advance(source);
  } else if (c == kBlank) {
    // Blanks before a comma or a line end belong to this item's separator.
    skipBlanks(source);
    c = peek(source);
    if (c == kComma) advance(source);
    if (c == kCarriageReturn) consumeLineEnd(source);
  }
  return item.value();
}

void FileChannels::skipLine(int channel) {
  Channel& source = forReading(channel);
  if (!peek(source)) raiseFailure(kInputPastEndOfFile);
  std::optional<char> c;
  while ((c = peek(source)) && *c != kCarriageReturn) advance(source);
  if (c) consumeLineEnd(source);
}

// Straight to the machine: a write that fails must fail here, not at some later flush.
// One that the machine takes only in part is a full disk, whatever reason it gives.
void FileChannels::writeBytes(Channel& channel, std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t written = 0;
    const int error = host_.write(channel.handle, bytes.data(), bytes.size(), written);
    if (written == 0) check(error, Action::kOther);
    if (written == 0 || error != 0) raiseFailure(kDiskFull);
    bytes.remove_prefix(std::min(written, bytes.size()));
  }
}

void FileChannels::writeText(int channel, std::string_view text, bool lineEnd) {
  Channel& target = forWriting(channel);
  std::string bytes(text);
  if (lineEnd) bytes += kLineEnd;
  writeBytes(target, bytes);
}

void FileChannels::writeNumber(int channel, float value, bool lineEnd) {
  writeText(channel, plainNumberForm(value), lineEnd);
}

int FileChannels::closeHandle(Channel& channel) {
  const int error = host_.close(channel.handle);
  channel = Channel{};
  return error;
}

void FileChannels::closeChannel(int channel) {
  Channel& target = numbered(channel);
  if (target.mode == Mode::kClosed) return;
  const bool wasWriting = target.mode == Mode::kOutput;
  const int error = closeHandle(target);
  // Some file systems report a lost write only on close; a reader has nothing to lose.
  if (wasWriting) check(error, Action::kOther);
}

void FileChannels::closeAll() {
  int firstFailure = 0;
  for (int channel = 1; channel <= kChannels; ++channel) {
    try {
      closeChannel(channel);
    } catch (const RuntimeFailure& failure) {
      if (firstFailure == 0) firstFailure = failure.code();
    }
  }
  if (firstFailure != 0) raiseFailure(firstFailure);
}

std::uint64_t FileChannels::fileSize(int channel) {
  std::uint64_t bytes = 0;
  check(host_.size(opened(channel).handle, bytes), Action::kOther);
  return bytes;
}

// The file a game name stands for, as the machine knows it: the player's file
// whatever its case, and through links to the file they lead to.
std::string FileChannels::finalPath(std::string_view name) {
  checkName(name);
  const std::string hostName = existingName(name).value_or(std::string(name));
  std::string path;
  check(host_.finalPath(hostName, path), Action::kOther);
  return path;
}

// An open channel keeps the file it opened, as the machine does: it follows its file to
// the new name, and one whose file was replaced no longer has a name.
void FileChannels::followRename(const std::string& from, const std::string& to) {
  for (Channel& channel : channels_) {
    if (channel.mode == Mode::kClosed) continue;
    if (channel.name == to) {
      channel.name.clear();
    } else if (channel.name == from) {
      channel.name = to;
    }
  }
}

void FileChannels::openDraftForOutput(std::string_view name, int channel) {
  Channel& target = freeChannel(channel);
  std::string replaces = finalPath(name);
  std::string draft;
  int handle = -1;
  check(host_.createDraft(replaces, draft, handle), Action::kOpenOutput);
  target = openChannel(Mode::kOutput, handle, std::move(draft));
  target.draftFor = std::move(replaces);
}

void FileChannels::commitDraft(int channel) {
  Channel& target = forWriting(channel);
  if (target.draftFor.empty()) raiseFailure(kBadFileMode);
  const std::string draft = target.name;
  const std::string replaces = target.draftFor;
  try {
    check(host_.sync(target.handle), Action::kOther);
    check(closeHandle(target), Action::kOther);
    check(host_.rename(draft, replaces), Action::kRename);
    followRename(draft, replaces);
  } catch (const RuntimeFailure&) {
    if (target.mode != Mode::kClosed) closeHandle(target);
    host_.remove(draft);
    throw;
  }
}

void FileChannels::discardDraft(int channel) {
  Channel& target = numbered(channel);
  if (target.mode == Mode::kClosed || target.draftFor.empty()) return;
  const std::string draft = target.name;
  closeHandle(target);
  host_.remove(draft);
}

bool FileChannels::resolves(std::string_view name) {
  checkName(name);
  const std::string hostName = existingName(name).value_or(std::string(name));
  std::string path;
  return host_.finalPath(hostName, path) == 0;
}

// As finalPath, but a name whose links lead nowhere (a loop, say) is itself what is
// moved: otherwise nothing could ever be saved under it again.
std::string FileChannels::pathToMoveAside(std::string_view name) {
  checkName(name);
  const std::string hostName = existingName(name).value_or(std::string(name));
  std::string path;
  if (host_.finalPath(hostName, path) != 0) return hostName;
  return path;
}

bool FileChannels::moveAsideIfFree(std::string_view name, std::string_view newName) {
  checkName(newName);
  const std::string path = pathToMoveAside(name);
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string aside = folder + std::string(newName);
  const int error = host_.renameNoReplace(path, aside);
  if (error == EEXIST) return false;
  if (error == ENOENT) return true;
  check(error, Action::kRename);
  followRename(path, aside);
  return true;
}

void FileChannels::moveAsideToFirstFree(std::string_view name, int count,
                                        const std::function<std::string(int)>& nameOf) {
  for (int number = 1; number <= count; ++number) {
    if (moveAsideIfFree(name, nameOf(number))) return;
  }
  raiseFailure(kPathFileAccessError);
}

}  // namespace tesselor

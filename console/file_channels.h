// FileChannels: text files on numbered channels (1 and 2), the number reader, the
// writer, and the mapping of what the machine reports to the failure codes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesselor {

class FileHost;

class FileChannels {
 public:
  static constexpr int kChannels = 2;
  explicit FileChannels(FileHost& host) : host_(host) {}
  ~FileChannels();  // closes what is still open, quietly
  FileChannels(const FileChannels&) = delete;
  FileChannels& operator=(const FileChannels&) = delete;

  void openForInput(std::string_view name, int channel);
  void openForOutput(std::string_view name, int channel);
  // The file open for input on `from` again, on `to`, at the place `from` has read
  // to: a second reader that leaves the first where it is.
  void openCopyForInput(int from, int to);
  // Reads the next item, delimited by blanks, a comma or a line end. An item that is
  // not a plain decimal number reads as its longest leading part that is one ("12AB"
  // as 12, "1.2.3" as 1.2, "1E" as 1), or 0 if it has none; a value beyond the range
  // of a float reads as the largest float of its sign. No number is kLongestItem
  // characters long: an item ends there, and the next one starts after it.
  float readNumber(int channel);
  static constexpr std::size_t kLongestItem = 4096;
  void skipLine(int channel);
  void writeNumber(int channel, float value, bool lineEnd);
  void writeText(int channel, std::string_view text, bool lineEnd);
  // Channels are 1 and 2; any other number raises failure 52, here as everywhere.
  void closeChannel(int channel);  // nothing happens if it is not open
  void closeAll();
  bool isOpen(int channel) const;

  // The size in bytes of the file open on the channel.
  std::uint64_t fileSize(int channel);
  // Called at each block of a read that has gone on past what any game file holds,
  // so that something waiting to end the game (a signal) can end it there.
  void setLongReadCheck(std::function<void()> check) { longReadCheck_ = std::move(check); }

  // For saving without ever losing the old file: the new one is written as a draft
  // of a name of its own beside the file `name` stands for (through symbolic links),
  // and put in that file's place only once it is complete and on stable storage.
  void openDraftForOutput(std::string_view name, int channel);
  // Syncs, closes and renames the draft over its file. On a failure the draft is
  // gone and the old file is as it was.
  void commitDraft(int channel);
  // Closes the channel and removes its draft, quietly: cleaning up after a failure.
  void discardDraft(int channel);
  // Renames the file `name` stands for to `newName` in the same folder, unless a
  // file of that name is there: false then. True when there is nothing to move.
  // A `name` whose links cannot be followed to their end is moved itself.
  bool moveAsideIfFree(std::string_view name, std::string_view newName);
  // The same under the first free name of a numbered series, `nameOf(1)` to
  // `nameOf(count)`; with all of them taken the file stays where it is and the
  // move fails with 75 (path/file access error).
  void moveAsideToFirstFree(std::string_view name, int count,
                            const std::function<std::string(int)>& nameOf);
  // Whether the links of `name`, if any, can be followed to their end (to a file
  // or to none yet): false for a loop of links.
  bool resolves(std::string_view name);

 private:
  enum class Mode { kClosed, kInput, kOutput };

  struct Channel {
    Mode mode = Mode::kClosed;
    int handle = -1;
    std::string name;  // the name as the host knows it, after case matching
    // Input only: one block of the file at a time, so a file of any size reads in
    // bounded memory.
    std::vector<char> block;
    std::size_t next = 0;
    std::size_t filled = 0;
    std::uint64_t blockStart = 0;  // the bytes of the file before the block in hand
    bool dataEnded = false;        // the physical end or a Ctrl-Z has been reached
    std::size_t blocksRead = 0;
    std::string draftFor;  // a draft: the path it is to replace
  };

  static Channel openChannel(Mode mode, int handle, std::string name);
  Channel& numbered(int channel);
  Channel& opened(int channel);
  Channel& forReading(int channel);
  Channel& forWriting(int channel);
  Channel& freeChannel(int channel);
  std::optional<char> peek(Channel& channel);
  void advance(Channel& channel) { ++channel.next; }
  void skipBlanks(Channel& channel);
  void consumeLineEnd(Channel& channel);
  void writeBytes(Channel& channel, std::string_view bytes);
  std::optional<std::string> existingName(std::string_view name);
  std::string finalPath(std::string_view name);
  std::string pathToMoveAside(std::string_view name);
  void followRename(const std::string& from, const std::string& to);
  int closeHandle(Channel& channel);

  FileHost& host_;
  std::array<Channel, kChannels> channels_;
  std::function<void()> longReadCheck_;
};

}  // namespace tesselor

// FileChannels: text files on numbered channels (1 and 2), the number reader, the
// writer, and the mapping of what the machine reports to the failure codes.
#pragma once

#include <array>
#include <cstddef>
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
  // Reads the next item, delimited by blanks, a comma or a line end. An item that is
  // not a plain decimal number reads as its longest leading part that is one ("12AB"
  // as 12, "1.2.3" as 1.2, "1E" as 1), or 0 if it has none; a value beyond the range
  // of a float reads as the largest float of its sign.
  float readNumber(int channel);
  void skipLine(int channel);
  void writeNumber(int channel, float value, bool lineEnd);
  void writeText(int channel, std::string_view text, bool lineEnd);
  // Channels are 1 and 2; any other number raises failure 52, here as everywhere.
  void closeChannel(int channel);  // nothing happens if it is not open
  void closeAll();
  bool isOpen(int channel) const;

  // For saving without ever losing the old save: push a channel's data to stable
  // storage, then put the new file in place of the old one in one step.
  void syncChannel(int channel);
  void renameFile(std::string_view from, std::string_view to);
  void removeFile(std::string_view name);  // quietly does nothing if it is missing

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
    bool dataEnded = false;  // the physical end or a Ctrl-Z has been reached
  };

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
  void followRename(const std::string& from, const std::string& to);
  int closeHandle(Channel& channel);

  FileHost& host_;
  std::array<Channel, kChannels> channels_;
};

}  // namespace tesselor

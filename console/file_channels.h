// FileChannels: text files on numbered channels (1 and 2), the number reader, the
// writer, and the mapping of what the machine reports to the failure codes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tesselor {

class FileHost;

class FileChannels {
 public:
  static constexpr int kChannels = 2;
  explicit FileChannels(FileHost& host) : host_(host) {}
  ~FileChannels();

  void openForInput(std::string_view name, int channel);
  void openForOutput(std::string_view name, int channel);
  float readNumber(int channel);
  void skipLine(int channel);
  void writeNumber(int channel, float value, bool lineEnd);
  void writeText(int channel, std::string_view text, bool lineEnd);
  void closeChannel(int channel);  // nothing happens if it is not open
  void closeAll();
  bool isOpen(int channel) const;

  // For saving without ever losing the old save: push a channel's data to stable
  // storage, then put the new file in place of the old one in one step.
  void syncChannel(int channel);
  void renameFile(std::string_view from, std::string_view to);
  void removeFile(std::string_view name);  // quietly does nothing if it is missing

 private:
  FileHost& host_;
  // (channel state: to be filled in with the implementation)
};

}  // namespace tesselor

// TempDir: a fresh directory that a test owns (the game's current directory or
// home, a tool's working folder), removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tesselor {

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "tesselor-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes a file byte for byte (no line-end translation).
  void write(std::string_view name, std::string_view content) const;
  // The file's bytes, or nullopt when it does not exist.
  std::optional<std::string> read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace tesselor

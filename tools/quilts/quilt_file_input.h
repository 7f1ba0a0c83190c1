// Reading a quilt file for the checker: standard input for "-", otherwise
// regular files only, and never more than kMaxCheckedSize bytes, so /dev/zero,
// a FIFO or a runaway file can neither hang the checker nor fill its memory.
#pragma once

#include <cstddef>
#include <string>

namespace tesselor {

// About fifty times the shipped TESLR.DAT.
inline constexpr std::size_t kMaxCheckedSize = 1 << 20;

struct QuiltFileInput {
  bool read = false;
  std::string content;  // when read
  std::string problem;  // why not, when not read
};

QuiltFileInput readQuiltFile(const std::string& path);

}  // namespace tesselor

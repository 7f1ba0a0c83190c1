// ControlStrings: the terminal's own control strings, read once from its
// terminfo entry, so nothing the game writes is an escape sequence of its own.
// Parameterised ones are formatted with tiparm on demand; a capability the entry
// lacks is empty, and the renderer then does without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tesselor::host {

class ControlStrings {
 public:
  // The entry for `term` (null: $TERM); nothing when it cannot be found.
  static std::optional<ControlStrings> load(const char* term = nullptr);

  int colours() const { return colours_; }
  // Enough to draw the game: 8 colours or more, with a cursor address and
  // colour-setting strings.
  bool drawsColours() const {
    return colours_ >= 8 && !parameterised_[kCup].empty() && !parameterised_[kSetaf].empty() &&
           !parameterised_[kSetab].empty();
  }
  // Auto margins that wrap at once on the last column, without the delayed wrap
  // of xterm and its kin: the bottom-right cell must then never be written.
  bool wrapsAtOnce() const { return autoMargins_ && !delayedWrap_; }

  // Fixed strings.
  const std::string& resetAttributes() const { return sgr0_; }
  const std::string& bold() const { return bold_; }
  const std::string& blink() const { return blink_; }
  const std::string& clearScreen() const { return clear_; }
  const std::string& enterFullScreen() const { return smcup_; }
  const std::string& leaveFullScreen() const { return rmcup_; }
  const std::string& hideCursor() const { return civis_; }
  const std::string& showCursor() const { return cnorm_; }
  // What some terminals need once before line drawing can be switched on.
  const std::string& enableLineDrawing() const { return enacs_; }
  const std::string& enterLineDrawing() const { return smacs_; }
  const std::string& leaveLineDrawing() const { return rmacs_; }
  // The line-drawing character that draws a solid block (or, without one, the
  // checker board), 0 without either.
  char lineDrawingBlock() const { return acsBlock_; }
  const std::string& carriageReturn() const { return cr_; }
  const std::string& down() const { return cud1_; }
  const std::string& up() const { return cuu1_; }
  const std::string& left() const { return cub1_; }
  const std::string& right() const { return cuf1_; }

  // Attributes off, cursor shown, the shell's screen back: what every way out
  // of the game writes.
  std::string resetForShell() const { return sgr0_ + cnorm_ + rmcup_; }

  // Parameterised strings, rows and columns from 0; "" where the entry lacks one.
  const std::string& moveTo(int row, int column) const { return format(kCup, row, column); }
  const std::string& column(int column) const { return format(kHpa, column); }
  const std::string& row(int row) const { return format(kVpa, row); }
  const std::string& down(int n) const { return format(kCud, n); }
  const std::string& up(int n) const { return format(kCuu, n); }
  const std::string& left(int n) const { return format(kCub, n); }
  const std::string& right(int n) const { return format(kCuf, n); }
  const std::string& foreground(int colour) const { return format(kSetaf, colour); }
  const std::string& background(int colour) const { return format(kSetab, colour); }

 private:
  enum Parameterised { kCup, kHpa, kVpa, kCud, kCuu, kCub, kCuf, kSetaf, kSetab, kParameterised };
  // Formatting is the costly part of choosing a motion, and a frame asks for
  // some twenty strings: each is formatted once and kept. The values a
  // terminal's size and colours use are kept in tables by value, looked up
  // with a load or two; any larger value in a map.
  const std::string& format(Parameterised which, int a, int b = 0) const;
  std::string* tablePlace(Parameterised which, int a, int b) const;

  int colours_ = 0;
  bool autoMargins_ = false;
  bool delayedWrap_ = false;
  std::string sgr0_, bold_, blink_, clear_, smcup_, rmcup_, civis_, cnorm_, enacs_, smacs_, rmacs_;
  std::string cr_, cud1_, cuu1_, cub1_, cuf1_;
  std::string parameterised_[kParameterised];
  mutable std::vector<std::string> byValue_[kParameterised];  // one parameter
  mutable std::vector<std::vector<std::string>> addresses_;   // cup, a row each
  mutable std::unordered_map<std::uint64_t, std::string> formatted_;
  char acsBlock_ = 0;
};

}  // namespace tesselor::host

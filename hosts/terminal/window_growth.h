// Growing a terminal window that is too small for the game. A desktop launch
// opens the usual 80 x 24 window, one row short of the screen: a terminal
// emulator's window is asked once, at start, to grow to what the screen needs,
// and is put back to its old size when the game ends. A terminal that refuses
// (or ignores) the request keeps showing the enlarge notice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tesselor::host {

struct WindowSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const WindowSize&) const = default;
};

// The window-manipulation control sequence that asks for a size in character
// cells, CSI 8 ; rows ; columns t. Terminfo has no capability for it.
std::string windowSizeRequest(WindowSize size);

// Whether the terminal is a terminal emulator's window, which may take the
// request: not the Linux console, and not inside tmux or screen, which would
// resize a window of theirs or pass the request to a terminal shared with
// other programs. Arguments: $TERM, $TMUX, $STY (null when unset).
bool isEmulatorWindow(const char* term, const char* tmux, const char* sty);

// The size of the terminal on `fd`, when it is one.
std::optional<WindowSize> windowSizeOf(int fd);

// The size to ask for, when `size` is too small for the game: 25 rows at
// least, and when the columns are too few, 80 (every screen then fits).
std::optional<WindowSize> grownSize(WindowSize size);

class WindowGrowth {
 public:
  // At start: asks the window on `fd` to grow when it is too small and is a
  // terminal emulator's (from the environment). Once only.
  void growIfTooSmall(int fd, WindowSize size);
  // What puts the window back as it was: empty when nothing was asked. Given
  // the window's size now, also empty when the player has resized it since.
  std::string restoreRequest(std::optional<WindowSize> now = std::nullopt) const;
  // The size asked for, when the window was asked to grow.
  std::optional<WindowSize> askedSize() const {
    return oldSize_ ? std::optional<WindowSize>(askedFor_) : std::nullopt;
  }

 private:
  bool asked_ = false;
  std::optional<WindowSize> oldSize_;
  WindowSize askedFor_;
};

}  // namespace tesselor::host

// Asking the window to grow, and to shrink back.
#include "hosts/terminal/window_growth.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace tesselor::host {
namespace {

constexpr int kRowsNeeded = 25;
constexpr int kFewestColumns = 40;
constexpr int kWidestScreen = 80;

// An empty variable counts as unset, so TMUX set to nothing does not rule a window out.
bool isSet(const char* value) {
  return value != nullptr && value[0] != '\0';
}

}  // namespace

std::string windowSizeRequest(WindowSize size) {
  return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

bool isEmulatorWindow(const char* term, const char* tmux, const char* sty) {
  if (isSet(tmux) || isSet(sty) || !isSet(term)) return false;
  const std::string_view name = term;
  // These are prefixes, so "screen" also turns down "screen-256color". TMUX and STY are tested
  // first because TERM may name something else inside a multiplexer.
  for (std::string_view other : {"linux", "screen", "tmux", "dumb", "cons"})
    if (name.starts_with(other)) return false;
  return true;
}

// Neither side ever shrinks: 24 rows by 80 columns gives 25 by 80, and 30 rows by 30 columns gives
// 30 by 80.
std::optional<WindowSize> grownSize(WindowSize size) {
  if (size.rows >= kRowsNeeded && size.columns >= kFewestColumns) return std::nullopt;
  return WindowSize{std::max(size.rows, kRowsNeeded),
                    size.columns < kFewestColumns ? kWidestScreen : size.columns};
}

void WindowGrowth::growIfTooSmall(int fd, WindowSize size) {
  if (asked_) return;
  // Set before the checks, so a call that sends nothing still uses up the one attempt.
  asked_ = true;
  const auto grown = grownSize(size);
  if (!grown || !isEmulatorWindow(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY")))
    return;
  const std::string request = windowSizeRequest(*grown);
  // oldSize_ is recorded only after a complete write; while it is empty, restoreRequest has
  // nothing to undo.
  if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return;
  oldSize_ = size;
  askedFor_ = *grown;
}

std::string WindowGrowth::restoreRequest(std::optional<WindowSize> now) const {
  // Without a current size the comparison is skipped and the old size is requested regardless.
  if (!oldSize_ || (now && *now != askedFor_)) return {};
  return windowSizeRequest(*oldSize_);
}

std::optional<WindowSize> windowSizeOf(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return std::nullopt;
  return WindowSize{size.ws_row, size.ws_col};
}

}  // namespace tesselor::host

// The model's screen as plain text lines.
#include "hosts/terminal/screen_echo.h"

namespace tesselor::host {
namespace {

char plainChar(std::uint8_t code) {
  if (code >= 32 && code <= 126) return static_cast<char>(code);
  return ' ';  // the full block, and anything else that is not plain ASCII
}

std::string plainRow(const TextScreen& screen, int row) {
  std::string line;
  for (int column = 1; column <= screen.width(); ++column) {
    line += plainChar(screen.cell(row, column).code);
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

// The shell goes on from its own line, not from the top of the screen: the
// blank rows above the first text would only push it down, and a run of them
// between texts reads as one gap.
std::string screenEcho(const TextScreen& screen) {
  std::string text;
  bool gap = false;  // a blank row since the last text
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const std::string line = plainRow(screen, row);
    if (line.empty()) {
      gap = !text.empty();
      continue;
    }
    if (gap) text += '\n';
    text += line + '\n';
    gap = false;
  }
  return text;
}

}  // namespace tesselor::host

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

std::string screenEcho(const TextScreen& screen) {
  std::string text;
  std::string blankRun;  // blank rows kept back until a row with text follows
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const std::string line = plainRow(screen, row);
    if (line.empty()) {
      blankRun += '\n';
      continue;
    }
    text += blankRun + line + '\n';
    blankRun.clear();
  }
  return text;
}

}  // namespace tesselor::host

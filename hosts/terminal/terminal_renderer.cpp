// Composing the terminal's cells from the model: the layout, the notice, the cells.
#include "hosts/terminal/terminal_renderer.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <span>
#include <string_view>

#include "hosts/terminal/cell_look.h"

namespace tesselor::host {
namespace {

// The figures are the size the model needs: "Please enlarge the terminal to 40 x 25".
constexpr const char* kEnlargeNotice = "Please enlarge the terminal to %d x %d";
// Without a size from the terminal, the size of the PC screen it stands for.
constexpr int kAssumedRows = 25;
constexpr int kAssumedColumns = 80;

}  // namespace

TerminalRenderer::TerminalRenderer(const TextScreen& screen, const ControlStrings& strings,
                                   ColourDepth depth, bool unicode)
    : screen_(screen), depth_(depth), encoder_(strings, unicode) {}

void TerminalRenderer::render(bool restart, std::string& out) {
  if (restart || rows_ == 0) {
    measureTerminal();
    encoder_.restart(rows_, columns_);
    stale_ = true;
  }
  const ScreenLayout layout = screenLayout(screen_.width(), rows_, columns_);
  if (layout != layout_) {
    layout_ = layout;
    stale_ = true;
  }
  if (!stale_ && screen_.version() == drawnVersion_) return;
  if (stale_) encoder_.wantBlankScreen();
  if (layout_.fits) {
    composeModel(stale_);
  } else {
    composeNotice();
  }
  stale_ = false;
  encoder_.encode(out);
}

void TerminalRenderer::measureTerminal() {
  winsize size{};
  const bool known =
      ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0;
  rows_ = known ? size.ws_row : kAssumedRows;
  columns_ = known ? size.ws_col : kAssumedColumns;
}

// Written from the top-left corner, broken at blanks where the terminal is
// narrower than the text, so the figures of the notice are never cut off.
void TerminalRenderer::composeNotice() {
  char notice[64];
  std::snprintf(notice, sizeof notice, kEnlargeNotice, layout_.neededColumns, layout_.neededRows);
  std::string_view text = notice;
  const std::size_t width = static_cast<std::size_t>(columns_);
  for (int row = 0; !text.empty() && row < rows_; ++row) {
    std::size_t length = text.size();
    if (length > width) {
      length = text.rfind(' ', width);
      if (length == std::string_view::npos || length == 0) length = width;
    }
    for (std::size_t i = 0; i < length; ++i) {
      encoder_.want(row, static_cast<int>(i),
                    shownGlyph(static_cast<unsigned char>(text[i]), kTerminalDefault,
                               kTerminalDefault, false, false));
    }
    text.remove_prefix(length);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

// Only the rows the model changed since the last frame are compared with what
// was drawn, so a move looks at two rows, not the whole screen.
void TerminalRenderer::composeModel(bool everyCell) {
  const int width = screen_.width();
  const std::span<const Cell> cells = screen_.cells();
  everyCell |= drawn_.size() != cells.size();
  if (everyCell) drawn_.assign(cells.size(), Cell{});
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    if (!everyCell && screen_.rowVersion(row) <= drawnVersion_) continue;
    const std::size_t first = static_cast<std::size_t>((row - 1) * width);
    for (std::size_t i = first; i < first + static_cast<std::size_t>(width); ++i) {
      if (!everyCell && cells[i] == drawn_[i]) continue;
      composeCell(row, static_cast<int>(i - first) + 1, cells[i]);
      drawn_[i] = cells[i];
    }
  }
  drawnVersion_ = screen_.version();
}

void TerminalRenderer::setMarks(bool on) {
  if (marks_ == on) return;
  marks_ = on;
  drawn_.clear();  // every cell is composed afresh
}

void TerminalRenderer::composeCell(int row, int column, const Cell& cell) {
  const ShownCell look = cellLook(cell, depth_, marks_);
  const int terminalRow = layout_.top + row - 1;
  const int first = layout_.left + (column - 1) * layout_.scale;
  encoder_.want(terminalRow, first, look);
  if (layout_.scale == 2) encoder_.want(terminalRow, first + 1, secondColumn(look));
}

}  // namespace tesselor::host

// Drawing the model with curses: changed cells only, the enlarge notice, resizes.
#include "console/host/curses_renderer.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "console/host/cell_look.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace tesselor::host {
namespace {

// The figures are the size the model needs: "Please enlarge the terminal to 40 x 25".
constexpr const char* kEnlargeNotice = "Please enlarge the terminal to %d x %d";

attr_t attributesOf(const CellLook& look) {
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  return attributes;
}

// Without a UTF-8 locale the block glyph comes from the terminal's line-drawing set.
cchar_t glyph(wchar_t character, attr_t attributes, int pair, bool unicode) {
  cchar_t out;
  wchar_t text[2] = {character, L'\0'};
  if (character == kFullBlock && !unicode) {
    attr_t blockAttributes = A_NORMAL;
    short blockPair = 0;
    getcchar(WACS_BLOCK, text, &blockAttributes, &blockPair, nullptr);
    attributes |= blockAttributes;
  }
  setcchar(&out, text, attributes, static_cast<short>(pair), nullptr);
  return out;
}

// Writes text from the top-left corner, broken at blanks where the terminal is
// narrower than the text, so the figures of the notice are never cut off.
void writeWrapped(std::string_view text) {
  const std::size_t width = static_cast<std::size_t>(COLS);
  for (int row = 0; !text.empty() && row < LINES; ++row) {
    std::size_t length = text.size();
    if (length > width) {
      length = text.rfind(' ', width);
      if (length == std::string_view::npos || length == 0) length = width;
    }
    mvwaddnstr(stdscr, row, 0, text.data(), static_cast<int>(length));
    text.remove_prefix(length);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

}  // namespace

void CursesRenderer::render(bool resized) {
  if (resized) {
    adoptTerminalSize();
    stale_ = true;
  }
  const ScreenLayout layout = screenLayout(screen_.width(), LINES, COLS);
  if (layout != layout_) {
    layout_ = layout;
    stale_ = true;
  }
  if (!layout_.fits) {
    if (stale_) drawNotice();
  } else if (stale_ || screen_.version() != drawnVersion_) {
    drawModel(stale_);
  }
  stale_ = false;
}

void CursesRenderer::adoptTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  // The terminal may have moved or kept anything of the old picture.
  clearok(curscr, TRUE);
}

void CursesRenderer::drawNotice() {
  char text[64];
  std::snprintf(text, sizeof text, kEnlargeNotice, layout_.neededColumns, layout_.neededRows);
  werase(stdscr);
  writeWrapped(text);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesRenderer::drawModel(bool everyCell) {
  const int width = screen_.width();
  if (everyCell) {
    werase(stdscr);
    drawn_.assign(static_cast<std::size_t>(TextScreen::kRows * width), Cell{});
  }
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= width; ++column) {
      const Cell& cell = screen_.cell(row, column);
      Cell& drawn = drawn_[static_cast<std::size_t>((row - 1) * width + column - 1)];
      if (!everyCell && cell == drawn) continue;
      drawCell(row, column, cell);
      drawn = cell;
    }
  }
  drawnVersion_ = screen_.version();
  wnoutrefresh(stdscr);
  doupdate();
}

namespace {

// A blank is sent in reverse video, its colour as the foreground. Curses then
// never "clears" a run of coloured blanks with erase-to-end-of-line or
// erase-characters, which fill with the background only on terminals that really
// erase in the current colour; many that claim to do not (tmux under
// TERM=xterm-256color), and frames and bars lost their colour at row ends.
cchar_t cellGlyph(ColourPairs& pairs, wchar_t character, const CellLook& look, bool unicode) {
  attr_t attributes = attributesOf(look);
  int pair = 0;
  if (character == L' ') {
    attributes |= A_REVERSE;
    pair = pairs.pairFor(look.background, look.background);
  } else {
    pair = pairs.pairFor(look.foreground, look.background);
  }
  return glyph(character, attributes, pair, unicode);
}

}  // namespace

void CursesRenderer::drawCell(int row, int column, const Cell& cell) {
  const CellLook look = cellLook(cell, depth_);
  const cchar_t glyphs[2] = {cellGlyph(pairs_, look.left, look, unicode_),
                             cellGlyph(pairs_, look.right, look, unicode_)};
  // add_wchnstr neither moves the cursor nor wraps, so the bottom-right corner is safe.
  mvwadd_wchnstr(stdscr, layout_.top + row - 1, layout_.left + (column - 1) * layout_.scale, glyphs,
                 layout_.scale);
}

}  // namespace tesselor::host

// The mirror of the terminal and the difference of each frame from it.
#include "hosts/terminal/frame_encoder.h"

#include <algorithm>

namespace tesselor::host {
namespace {

constexpr char kBlockStandIn = '#';  // where the terminal has no block at all
constexpr const char* kFullBlockUtf8 = "\xE2\x96\x88";
constexpr std::size_t kKeptMotions = 256;  // a power of two

}  // namespace

void FrameEncoder::restart(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  fresh_ = true;
  wantBlankScreen();
}

void FrameEncoder::wantBlankScreen() {
  const auto cells = static_cast<std::size_t>(rows_ * columns_);
  wanted_.assign(cells, shownBlank(kTerminalDefault));
  touched_.assign(cells, true);
  pending_.resize(cells);
  for (std::size_t i = 0; i < cells; ++i) pending_[i] = i;
}

// A colour costs far more than a cursor motion, so the changed cells are drawn
// colour by colour, each sweep in reading order: first all that the current
// colours draw, then, from the first cell left, all that its colours draw, and
// so on.
void FrameEncoder::encode(std::string& out) {
  if (fresh_) clear(out);
  collectChanges();
  while (!pending_.empty()) {
    const auto drawable = std::find_if(pending_.begin(), pending_.end(),
                                       [&](std::size_t i) { return penDraws(wanted_[i]); });
    const ShownCell& leader = wanted_[drawable != pending_.end() ? *drawable : pending_.front()];
    setPen(sweepLook(leader), out);
    std::erase_if(pending_, [&](std::size_t i) {
      if (!penDraws(wanted_[i])) return false;
      const int row = static_cast<int>(i) / columns_;
      put({row, static_cast<int>(i) - row * columns_}, wanted_[i], out);
      shown_[i] = wanted_[i];
      return true;
    });
  }
}

// The touched cells that differ from the mirror, in reading order. Where
// writing the last column wraps at once, the bottom-right cell would scroll the
// whole screen: it is left as it is.
void FrameEncoder::collectChanges() {
  const std::size_t last = wanted_.size() - 1;
  std::sort(pending_.begin(), pending_.end());
  std::erase_if(pending_, [&](std::size_t i) {
    touched_[i] = false;
    return wanted_[i] == shown_[i] || (i == last && s_.wrapsAtOnce());
  });
}

// Blanks show only their background, so text in plain colours on the same
// background can be drawn in the same sweep: its foreground is set too.
const ShownCell& FrameEncoder::sweepLook(const ShownCell& leader) const {
  if (!leader.blank()) return leader;
  for (std::size_t i : pending_) {
    const ShownCell& cell = wanted_[i];
    if (!cell.blank() && cell.background == leader.background && !cell.bold && !cell.blink &&
        !usesLineDrawing(cell)) {
      return cell;
    }
  }
  return leader;
}

// In the terminal's own colours, so the erase can leave no colour behind.
void FrameEncoder::clear(std::string& out) {
  fresh_ = false;
  resetPen(out);
  shown_.assign(static_cast<std::size_t>(rows_ * columns_), kUnknownCell);
  cursorKnown_ = false;
  if (s_.clearScreen().empty()) return;
  out += s_.clearScreen();
  shown_.assign(shown_.size(), shownBlank(kTerminalDefault));
  cursorKnown_ = true;
  cursor_ = {0, 0};
}

void FrameEncoder::resetPen(std::string& out) {
  out += s_.resetAttributes();
  const bool lineDrawingWasOn = !pen_.lineDrawingKnown || pen_.lineDrawing;
  pen_ = Pen{};
  pen_.known = true;
  // Whether the reset also leaves line drawing differs between terminals.
  pen_.lineDrawingKnown = !lineDrawingWasOn;
}

void FrameEncoder::moveTo(CursorPlace to, std::string& out) {
  if (!cursorKnown_) {
    out += s_.moveTo(to.row, to.column);
  } else if (cursor_ != to) {
    out += cursorMotion(partsOf(cursor_, to), cursor_, to, rewriteUpTo(to));
  }
  cursorKnown_ = true;
  cursor_ = to;
}

const MotionParts& FrameEncoder::partsOf(CursorPlace from, CursorPlace to) {
  if (keptMotions_.empty()) keptMotions_.resize(kKeptMotions);
  const auto place =
      static_cast<std::size_t>(from.row * 97 + from.column * 31 + to.row * 7 + to.column);
  KeptMotion& kept = keptMotions_[place & (kKeptMotions - 1)];
  if (kept.from != from || kept.to != to) kept = {from, to, motionParts(s_, from, to)};
  return kept.parts;
}

// The cells from the cursor to `to` on its row already show what they should;
// writing them again in the current colours is sometimes the shortest motion.
std::string FrameEncoder::rewriteUpTo(CursorPlace to) const {
  std::string bytes;
  if (to.column <= cursor_.column) return bytes;
  for (int column = cursor_.column; column < to.column; ++column) {
    const ShownCell& cell = shown_[static_cast<std::size_t>(to.row * columns_ + column)];
    if (cell.glyph == kUnknownGlyph || !penDraws(cell)) return {};
    appendGlyph(cell.glyph, bytes);
  }
  return bytes;
}

bool FrameEncoder::usesLineDrawing(const ShownCell& cell) const {
  return cell.glyph == kFullBlock && !unicode_ && s_.lineDrawingBlock() != 0;
}

// Whether the current colours and attributes draw the cell as it should look. A
// blank shows its background only, but bold and blink must be off: some
// terminals brighten or blink the background of a blank that has them.
bool FrameEncoder::penDraws(const ShownCell& cell) const {
  if (!pen_.known || pen_.background != cell.background) return false;
  if (!pen_.lineDrawingKnown || pen_.lineDrawing != usesLineDrawing(cell)) return false;
  if (cell.blank()) return !pen_.bold && !pen_.blink;
  return pen_.foreground == cell.foreground && pen_.bold == cell.bold && pen_.blink == cell.blink;
}

void FrameEncoder::setPen(const ShownCell& cell, std::string& out) {
  if (penDraws(cell)) return;
  // Attributes go off only with a reset, which takes the colours with it; so do
  // the terminal's own colours, which have no index to set.
  const bool foregroundToDefault =
      !cell.blank() && cell.foreground == kTerminalDefault && pen_.foreground != kTerminalDefault;
  const bool backgroundToDefault =
      cell.background == kTerminalDefault && pen_.background != kTerminalDefault;
  if (!pen_.known || (pen_.bold && !cell.bold) || (pen_.blink && !cell.blink) ||
      foregroundToDefault || backgroundToDefault) {
    resetPen(out);
  }
  setLineDrawing(usesLineDrawing(cell), out);
  if (cell.bold && !pen_.bold) out += s_.bold();
  if (cell.blink && !pen_.blink) out += s_.blink();
  pen_.bold = cell.bold;
  pen_.blink = cell.blink;
  if (!cell.blank() && pen_.foreground != cell.foreground) {
    out += s_.foreground(cell.foreground);
    pen_.foreground = cell.foreground;
  }
  if (pen_.background != cell.background) {
    out += s_.background(cell.background);
    pen_.background = cell.background;
  }
}

void FrameEncoder::setLineDrawing(bool on, std::string& out) {
  if (pen_.lineDrawingKnown && pen_.lineDrawing == on) return;
  out += on ? s_.enterLineDrawing() : s_.leaveLineDrawing();
  pen_.lineDrawing = on;
  pen_.lineDrawingKnown = true;
}

void FrameEncoder::appendGlyph(char32_t glyph, std::string& out) const {
  if (glyph != kFullBlock) {
    out += glyph < 0x80 ? static_cast<char>(glyph) : '?';
  } else if (unicode_) {
    out += kFullBlockUtf8;
  } else {
    out += s_.lineDrawingBlock() != 0 ? s_.lineDrawingBlock() : kBlockStandIn;
  }
}

void FrameEncoder::put(CursorPlace at, const ShownCell& cell, std::string& out) {
  const bool lastColumn = at.column == columns_ - 1;
  moveTo(at, out);
  setPen(cell, out);
  appendGlyph(cell.glyph, out);
  // After the last column the cursor waits to wrap, in a way terminals disagree on.
  cursorKnown_ = !lastColumn;
  cursor_.column = at.column + 1;
}

}  // namespace tesselor::host

// FrameEncoder: keeps a mirror of what the real terminal shows (every cell, the
// cursor, the current colours and attributes) and turns each new frame into the
// fewest bytes that take the terminal there: only the cells that differ, the
// cursor moved only where the next of them is not the next column, colours and
// attributes set only where they differ from the current ones, carried from one
// frame to the next. It never erases in a colour, so no terminal's way of
// erasing can change one; a fresh start clears in the terminal's own colours.
#pragma once

#include <string>
#include <vector>

#include "hosts/terminal/control_strings.h"
#include "hosts/terminal/cursor_motion.h"
#include "hosts/terminal/shown_cell.h"

namespace tesselor::host {

class FrameEncoder {
 public:
  // unicode: the terminal takes UTF-8 (else the block comes from line drawing).
  FrameEncoder(const ControlStrings& strings, bool unicode) : s_(strings), unicode_(unicode) {}

  // A terminal of this size whose contents and modes are unknown (at the start,
  // after a resize, after the shell had it): the next frame clears it first.
  // The frame wanted is then all blanks in the terminal's own colours.
  void restart(int rows, int columns);
  // What a cell of the next frame should show (rows and columns from 0).
  void want(int row, int column, const ShownCell& cell) {
    const auto i = static_cast<std::size_t>(row * columns_ + column);
    if (wanted_[i] == cell) return;
    wanted_[i] = cell;
    touch(i);
  }
  // Every cell of the next frame blank in the terminal's own colours.
  void wantBlankScreen();
  // Appends to `out` what takes the terminal from the mirror to the frame
  // wanted; the mirror then shows that frame.
  void encode(std::string& out);

  int rows() const { return rows_; }
  int columns() const { return columns_; }

 private:
  // The current colours and attributes; unknown until the first reset.
  struct Pen {
    bool known = false;
    int foreground = kTerminalDefault;
    int background = kTerminalDefault;
    bool bold = false;
    bool blink = false;
    bool lineDrawing = false;
    bool lineDrawingKnown = true;
  };

  // A frame changes a handful of cells, so only those are compared with the
  // mirror: each is listed once, the first time it is wanted otherwise.
  void touch(std::size_t i) {
    if (touched_[i]) return;
    touched_[i] = true;
    pending_.push_back(i);
  }
  void collectChanges();
  const ShownCell& sweepLook(const ShownCell& leader) const;
  void clear(std::string& out);
  void resetPen(std::string& out);
  void moveTo(CursorPlace to, std::string& out);
  const MotionParts& partsOf(CursorPlace from, CursorPlace to);
  std::string rewriteUpTo(CursorPlace to) const;
  bool penDraws(const ShownCell& cell) const;
  void setPen(const ShownCell& cell, std::string& out);
  void setLineDrawing(bool on, std::string& out);
  void appendGlyph(char32_t glyph, std::string& out) const;
  bool usesLineDrawing(const ShownCell& cell) const;
  void put(CursorPlace at, const ShownCell& cell, std::string& out);

  const ControlStrings& s_;
  bool unicode_;
  int rows_ = 0;
  int columns_ = 0;
  bool fresh_ = true;              // the terminal is to be cleared before anything else
  std::vector<ShownCell> shown_;   // the mirror
  std::vector<ShownCell> wanted_;  // the next frame
  std::vector<bool> touched_;         // cells of wanted_ changed since the last frame
  std::vector<std::size_t> pending_;  // those cells, then the ones still to draw
  Pen pen_;
  bool cursorKnown_ = false;
  CursorPlace cursor_;
  // The parts of the motions made, by their ends: a move's frames make the same
  // few again and again. A fixed table, each pair of ends in one place.
  struct KeptMotion {
    CursorPlace from{-1, -1};
    CursorPlace to;
    MotionParts parts;
  };
  std::vector<KeptMotion> keptMotions_;
};

}  // namespace tesselor::host

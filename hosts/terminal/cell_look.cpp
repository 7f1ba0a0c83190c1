// A model cell -> terminal glyphs, colours and attributes.
#include "hosts/terminal/cell_look.h"

#include "console/colour_marks.h"

namespace tesselor::host {
namespace {

constexpr auto kBlockCode = static_cast<std::uint8_t>(kBlock);

wchar_t glyphOf(std::uint8_t code) {
  if (code >= 32 && code <= 126) return static_cast<wchar_t>(code);
  return L'?';  // the game writes nothing else; make a stray code visible
}

CellLook markLook(int colour, ColourDepth depth) {
  const ColourMark mark = colourMark(colour);
  const HostColour letter = hostColour(mark.foreground, depth);
  CellLook look;
  look.left = look.right = static_cast<wchar_t>(mark.letter);
  look.foreground = letter.index;
  look.bold = letter.bold;
  look.background = hostColour(depth == ColourDepth::k8 ? colour & 7 : colour, depth).index;
  return look;
}

}  // namespace

CellLook cellLook(const Cell& cell, ColourDepth depth, bool marks) {
  const Attribute& a = cell.attribute;
  if (marks && cell.code == kBlockCode && !a.blink) return markLook(a.foreground, depth);
  const HostColour fg = hostColour(a.foreground, depth);
  const HostColour bg = hostColour(a.background, depth);
  CellLook look;
  look.blink = a.blink;
  if (cell.code == kBlockCode && depth != ColourDepth::k8 && !a.blink) {
    look.foreground = kUnseenColour;
    look.background = fg.index;
    look.blink = false;
    return look;
  }
  look.foreground = fg.index;
  look.background = bg.index;
  look.bold = fg.bold;
  if (cell.code == kBlockCode) {
    look.left = kFullBlock;
    look.right = kFullBlock;
  } else {
    look.left = glyphOf(cell.code);
  }
  return look;
}

}  // namespace tesselor::host

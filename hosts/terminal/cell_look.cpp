// A model cell -> terminal glyphs, colours and attributes.
#include "hosts/terminal/cell_look.h"

namespace tesselor::host {
namespace {

constexpr auto kBlockCode = static_cast<std::uint8_t>(kBlock);

wchar_t glyphOf(std::uint8_t code) {
  if (code >= 32 && code <= 126) return static_cast<wchar_t>(code);
  return L'?';  // the game writes nothing else; make a stray code visible
}

}  // namespace

CellLook cellLook(const Cell& cell, ColourDepth depth) {
  const Attribute& a = cell.attribute;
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

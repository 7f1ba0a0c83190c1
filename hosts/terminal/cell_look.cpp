// A model cell -> terminal glyphs, colours and attributes.
#include "hosts/terminal/cell_look.h"

namespace tesselor::host {
namespace {

constexpr auto kBlockCode = static_cast<std::uint8_t>(kBlock);

char32_t glyphOf(std::uint8_t code) {
  if (code == kBlockCode) return kFullBlock;
  if (code >= 32 && code <= 126) return code;
  return U'?';  // the game writes nothing else; make a stray code visible
}

}  // namespace

ShownCell cellLook(const Cell& cell, ColourDepth depth) {
  const Attribute& a = cell.attribute;
  const HostColour fg = hostColour(a.foreground, depth);
  if (cell.code == kBlockCode && depth != ColourDepth::k8 && !a.blink) {
    return shownBlank(fg.index);
  }
  const HostColour bg = hostColour(a.background, depth);
  return shownGlyph(glyphOf(cell.code), fg.index, bg.index, fg.bold, a.blink);
}

}  // namespace tesselor::host

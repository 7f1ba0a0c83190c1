// A model cell -> terminal glyphs, colours and attributes.
#include "hosts/terminal/cell_look.h"

#include "console/colour_marks.h"

namespace tesselor::host {
namespace {

// Unsigned to match the cell's code: as a signed char, 219 would promote to -37 and never compare
// equal.
constexpr auto kBlockCode = static_cast<std::uint8_t>(kBlock);

char32_t glyphOf(std::uint8_t code) {
  if (code == kBlockCode) return kFullBlock;
  // Printable ASCII has the same numbers in Unicode, so 65 stays U'A'.
  if (code >= 32 && code <= 126) return code;
  return U'?';  // the game writes nothing else; make a stray code visible
}

ShownCell markLook(int colour, ColourDepth depth) {
  const ColourMark mark = colourMark(colour);
  const HostColour letter = hostColour(mark.foreground, depth);
  // The cell's one bold flag belongs to the letter, so on 8 colours the ground drops its bright
  // bit: 12 & 7 gives 4.
  const HostColour ground = hostColour(depth == ColourDepth::k8 ? colour & 7 : colour, depth);
  return shownGlyph(static_cast<char32_t>(mark.letter), letter.index, ground.index, letter.bold,
                    false);
}

}  // namespace

ShownCell cellLook(const Cell& cell, ColourDepth depth, bool marks) {
  const Attribute& a = cell.attribute;
  // Tested before the blank below, which would otherwise take most steady blocks and lose their
  // letters.
  if (marks && cell.code == kBlockCode && !a.blink) return markLook(a.foreground, depth);
  const HostColour fg = hostColour(a.foreground, depth);
  if (cell.code == kBlockCode && !a.blink && (depth != ColourDepth::k8 || !fg.bold)) {
    return shownBlank(fg.index);
  }
  const HostColour bg = hostColour(a.background, depth);
  return shownGlyph(glyphOf(cell.code), fg.index, bg.index, fg.bold, a.blink);
}

}  // namespace tesselor::host

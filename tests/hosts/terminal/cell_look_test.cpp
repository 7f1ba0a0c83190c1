// How model cells look on terminals of 256, 16 and 8 colours.
#include "hosts/terminal/cell_look.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesselor::host {
namespace {

constexpr std::uint8_t kBlockCode = 219;

// Colours here are the PC's 0 to 15, not terminal palette indexes; the casts sit here so that the
// cases can use plain numbers.
Cell cell(std::uint8_t code, int foreground, int background, bool blink = false) {
  return Cell{code, Attribute{static_cast<std::uint8_t>(foreground),
                              static_cast<std::uint8_t>(background), blink}};
}

struct Case {
  const char* what;
  Cell cell;
  ColourDepth depth;
  ShownCell first;   // the cell's first terminal column
  ShownCell second;  // the second, where a cell is two columns wide
};

// The PC and the terminal number colours differently: PC 1, 4 and 6 are terminal 4, 1 and 3.
// Adding 8 makes a colour bright, so PC 12 is 8 + 4 and shows as 9 on 16 colours, or as 1 in bold
// on 8.
TEST(CellLook, BlocksAreSolidAndTextKeepsItsColours) {
  // A steady block is normally blanks on its own colour. It needs the glyph when it blinks, since
  // a blank has no foreground to blink, and when it is bright on 8 colours, where bold brightens
  // only the foreground. The cell's background then matters again: block 10 on 4 shows as 83 on
  // 124.
  const std::vector<Case> cases = {
      {"block: blanks on its colour", cell(kBlockCode, 14, 3), ColourDepth::k256, shownBlank(227),
       shownBlank(227)},
      {"bright block on 16 colours", cell(kBlockCode, 12, 0), ColourDepth::k16, shownBlank(9),
       shownBlank(9)},
      {"block on 8 colours: the glyph, bold for bright", cell(kBlockCode, 12, 2), ColourDepth::k8,
       shownGlyph(kFullBlock, 1, 2, true, false), shownGlyph(kFullBlock, 1, 2, true, false)},
      {"dark block on 8 colours: blanks on its colour", cell(kBlockCode, 1, 0), ColourDepth::k8,
       shownBlank(4), shownBlank(4)},
      {"black block on 8 colours", cell(kBlockCode, 0, 7), ColourDepth::k8, shownBlank(0),
       shownBlank(0)},
      {"blinking dark block on 8 colours: the glyph", cell(kBlockCode, 6, 0, true), ColourDepth::k8,
       shownGlyph(kFullBlock, 3, 0, false, true), shownGlyph(kFullBlock, 3, 0, false, true)},
      {"blinking block: the glyph, blinking", cell(kBlockCode, 10, 4, true), ColourDepth::k256,
       shownGlyph(kFullBlock, 83, 124, false, true), shownGlyph(kFullBlock, 83, 124, false, true)},
      {"letter then a blank, both in its colours", cell('A', 15, 1), ColourDepth::k256,
       shownGlyph(U'A', 231, 19, false, false), shownBlank(19)},
      {"letter on 16 colours", cell('q', 6, 4), ColourDepth::k16,
       shownGlyph(U'q', 3, 1, false, false), shownBlank(1)},
      {"bright letter on 8 colours", cell('M', 14, 0), ColourDepth::k8,
       shownGlyph(U'M', 3, 0, true, false), shownBlank(0)},
      {"blinking text", cell('!', 7, 0, true), ColourDepth::k16,
       shownGlyph(U'!', 7, 0, false, true), shownBlank(0)},
      {"blank keeps its background", cell(' ', 0, 3), ColourDepth::k256, shownBlank(37),
       shownBlank(37)},
      {"a stray code shows", cell(7, 15, 0), ColourDepth::k256,
       shownGlyph(U'?', 231, 16, false, false), shownBlank(16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ShownCell first = cellLook(c.cell, c.depth);
    EXPECT_EQ(first, c.first);
    // The second column is worked out from the shown first column, not from the model cell. A full
    // block glyph is repeated with its blink and bold, while a letter is followed by a steady
    // blank on its background.
    EXPECT_EQ(secondColumn(first), c.second);
  }
}

}  // namespace
}  // namespace tesselor::host

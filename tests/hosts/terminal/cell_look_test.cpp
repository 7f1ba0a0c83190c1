// How model cells look on terminals of 256, 16 and 8 colours.
#include "hosts/terminal/cell_look.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesselor::host {
namespace {

constexpr std::uint8_t kBlockCode = 219;

Cell cell(std::uint8_t code, int foreground, int background, bool blink = false) {
  return Cell{code, Attribute{static_cast<std::uint8_t>(foreground),
                              static_cast<std::uint8_t>(background), blink}};
}

struct Case {
  const char* what;
  Cell cell;
  ColourDepth depth;
  CellLook look;
};

TEST(CellLook, BlocksAreSolidAndTextKeepsItsColours) {
  const std::vector<Case> cases = {
      {"block: blanks on its colour",
       cell(kBlockCode, 14, 3),
       ColourDepth::k256,
       {L' ', L' ', kUnseenColour, 227, false, false}},
      {"bright block on 16 colours",
       cell(kBlockCode, 12, 0),
       ColourDepth::k16,
       {L' ', L' ', kUnseenColour, 9, false, false}},
      {"block on 8 colours: the glyph, bold for bright",
       cell(kBlockCode, 12, 2),
       ColourDepth::k8,
       {kFullBlock, kFullBlock, 1, 2, true, false}},
      {"dark block on 8 colours",
       cell(kBlockCode, 1, 0),
       ColourDepth::k8,
       {kFullBlock, kFullBlock, 4, 0, false, false}},
      {"blinking block: the glyph, blinking",
       cell(kBlockCode, 10, 4, true),
       ColourDepth::k256,
       {kFullBlock, kFullBlock, 83, 124, false, true}},
      {"letter then a blank, both in its colours",
       cell('A', 15, 1),
       ColourDepth::k256,
       {L'A', L' ', 231, 19, false, false}},
      {"letter on 16 colours", cell('q', 6, 4), ColourDepth::k16, {L'q', L' ', 3, 1, false, false}},
      {"bright letter on 8 colours",
       cell('M', 14, 0),
       ColourDepth::k8,
       {L'M', L' ', 3, 0, true, false}},
      {"blinking text", cell('!', 7, 0, true), ColourDepth::k16, {L'!', L' ', 7, 0, false, true}},
      {"blank keeps its background",
       cell(' ', 0, 3),
       ColourDepth::k256,
       {L' ', L' ', 16, 37, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cellLook(c.cell, c.depth), c.look);
  }
}

}  // namespace
}  // namespace tesselor::host

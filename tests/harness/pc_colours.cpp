// Palette indices back to PC colours.
#include "tests/harness/pc_colours.h"

#include "hosts/terminal/palette.h"

namespace tesselor::e2e {

// Inverts the host's palette by trying the 16 PC colours in turn until one maps to the index.
int pcColourOfIndex(int paletteIndex) {
  if (paletteIndex < 0) return kDefaultColour;
  for (int pc = 0; pc < 16; ++pc) {
    if (paletteIndex >= 16 && host::kPcTo256[pc] == paletteIndex) return pc;
    if (paletteIndex < 16 && host::pcToAnsi16(pc) == paletteIndex) return pc;
  }
  return kUnknownColour;
}

int pcForeground(int paletteIndex, bool bold) {
  const int pc = pcColourOfIndex(paletteIndex);
  // The default colour, a negative index, stays as it is even in bold.
  if (bold && paletteIndex >= 0 && paletteIndex < 8) return pc + 8;
  return pc;
}

}  // namespace tesselor::e2e

// Colour degradation: 256-colour entries near the PC colours, and the ANSI order
// (with bright as +8 or as bold) on 16 and 8 colours.
#include "hosts/terminal/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "console/colours.h"

namespace tesselor::host {
namespace {

struct Rgb {
  int r, g, b;
};

// The PC text palette as the hardware shows it.
Rgb pcRgb(int colour) {
  const auto& [r, g, b] = kColourRgb[static_cast<std::size_t>(colour)];
  return {r, g, b};
}

// xterm's fixed colours 16-255: the 6x6x6 cube and the grey ramp.
Rgb xtermRgb(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  const int n = index - 16;
  return {kLevels[n / 36], kLevels[n / 6 % 6], kLevels[n % 6]};
}

int distance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

TEST(Palette, Each256EntryIsTheNearestFixedColourAndAllDiffer) {
  std::set<int> seen;
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE(pc);
    const HostColour c = hostColour(pc, ColourDepth::k256);
    EXPECT_FALSE(c.bold);
    seen.insert(c.index);
    const int chosen = distance(xtermRgb(c.index), pcRgb(pc));
    for (int other = 16; other < 256; ++other) {
      EXPECT_LE(chosen, distance(xtermRgb(other), pcRgb(pc))) << "closer: " << other;
    }
  }
  EXPECT_EQ(seen.size(), 16u);
}

TEST(Palette, FewerColoursFollowTheAnsiOrder) {
  // PC order: black blue green cyan red magenta brown grey; ANSI swaps blue/red, cyan/brown.
  constexpr std::array<int, 16> kAnsi16 = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    SCOPED_TRACE(pc);
    EXPECT_EQ(hostColour(pc, ColourDepth::k16), (HostColour{kAnsi16[pc], false}));
    EXPECT_EQ(hostColour(pc, ColourDepth::k8), (HostColour{kAnsi16[pc] % 8, pc >= 8}));
  }
}

}  // namespace
}  // namespace tesselor::host

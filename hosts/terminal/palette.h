// The 16 PC text colours on a host terminal: the nearest entries of the xterm
// 256-colour palette (theme-independent), and the ANSI order for 16/8-colour
// terminals, which differs from the PC order (PC 1 is blue, ANSI 1 is red).
// hostColour is the one place where a PC colour degrades with the terminal.
#pragma once

#include <array>

namespace tesselor::host {

// PC colour n -> xterm-256 palette index.
inline constexpr std::array<int, 16> kPcTo256 = {
    16,   // black      #000000
    19,   // blue       #0000af
    34,   // green      #00af00
    37,   // cyan       #00afaf
    124,  // red        #af0000
    127,  // magenta    #af00af
    130,  // brown      #af5f00
    248,  // light grey #a8a8a8
    240,  // dark grey  #585858
    63,   // light blue    #5f5fff
    83,   // light green   #5fff5f
    87,   // light cyan    #5fffff
    203,  // light red     #ff5f5f
    207,  // light magenta #ff5fff
    227,  // yellow        #ffff5f
    231,  // white         #ffffff
};

// PC colour n (0-7) -> ANSI colour number; bright PC colours 8-15 add 8.
inline constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

inline constexpr int pcToAnsi16(int pc) {
  return kPcToAnsi[pc & 7] + (pc & 8);
}

// How many colours the terminal offers, as far as the game cares.
enum class ColourDepth { k8, k16, k256 };

// A PC colour as the terminal shows it: a colour index for setaf/setab, and on
// an 8-colour terminal the bold that stands in for the bright half.
struct HostColour {
  int index = 0;
  bool bold = false;
  bool operator==(const HostColour&) const = default;
};

inline constexpr HostColour hostColour(int pc, ColourDepth depth) {
  pc &= 15;
  switch (depth) {
    case ColourDepth::k256:
      return {kPcTo256[pc], false};
    case ColourDepth::k16:
      return {pcToAnsi16(pc), false};
    case ColourDepth::k8:
      break;
  }
  return {kPcToAnsi[pc & 7], pc >= 8};
}

}  // namespace tesselor::host

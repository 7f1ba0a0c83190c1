// The 16 PC text colours on a host terminal: the nearest entries of the xterm
// 256-colour palette (theme-independent), and the ANSI order for 16/8-colour
// terminals, which differs from the PC order (PC 1 is blue, ANSI 1 is red).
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

inline constexpr int pcToAnsi16(int pc) { return kPcToAnsi[pc & 7] + (pc & 8); }

}  // namespace tesselor::host

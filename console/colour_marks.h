// The colour marks: for players who cannot tell the 16 colours apart by hue,
// each colour's squares can carry a letter of their own, drawn in a contrasting
// colour on the colour itself. The letters are those of the quilt designs: the
// colour's name in lower case for the dark eight (k black, b blue, g green,
// c cyan, r red, m magenta, y brown, the dark yellow, w light grey) and in upper
// case for the bright eight, so the letter alone names the colour. Each letter's
// colour is black, dark grey or white, whichever stands out from the colour by
// lightness alone, so no mark relies on a hue to be seen.
#pragma once

#include <array>

#include "console/colours.h"

namespace tesselor {

struct ColourMark {
  char letter;
  int foreground;  // the letter's colour, drawn on the marked colour
};

inline constexpr std::array<ColourMark, kColourCount> kColourMarks{{
    {'k', kDarkGrey},  // the hole is black too: a quiet mark
    {'b', kWhite},
    {'g', kBlack},
    {'c', kBlack},
    {'r', kWhite},
    {'m', kWhite},
    {'y', kBlack},
    {'w', kBlack},
    {'K', kWhite},
    {'B', kBlack},
    {'G', kBlack},
    {'C', kBlack},
    {'R', kBlack},
    {'M', kBlack},
    {'Y', kBlack},
    {'W', kBlack},
}};

// The mark of a colour 0-31 (16-31 blink in the colour 16 below).
inline constexpr ColourMark colourMark(int colour) {
  return kColourMarks[static_cast<std::size_t>(colour & (kColourCount - 1))];
}

}  // namespace tesselor

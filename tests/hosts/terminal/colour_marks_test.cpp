// The colour marks tell the 16 colours apart without their hue: every mark is a
// different letter, and every letter stands out from the colour it sits on by
// lightness alone, seen with full colour vision and under simulated protanopia,
// deuteranopia and tritanopia, in the terminal's palette and the page's. The
// terminal draws them on the target, the board and the spare alike.
#include "console/colour_marks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "console/colours.h"
#include "hosts/terminal/cell_look.h"
#include "hosts/terminal/palette.h"

namespace tesselor::host {
namespace {

using Rgb = std::array<double, 3>;  // 0-255
using Matrix = std::array<std::array<double, 3>, 3>;

// The xterm-256 colour of a palette index the terminal uses (the colour cube
// and the grey ramp).
Rgb xtermColour(int index) {
  if (index >= 232) {
    const double grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  if (index < 16) return {0, 0, 0};  // only 16 (black) comes below the cube's 16
  const int levels[] = {0, 95, 135, 175, 215, 255};
  const int n = index - 16;
  return {double(levels[n / 36]), double(levels[n / 6 % 6]), double(levels[n % 6])};
}

// The page's palette: the PC's own 16 colours.
std::array<Rgb, 16> pagePalette() {
  std::array<Rgb, 16> palette{};
  for (int colour = 0; colour < 16; ++colour)
    for (int part = 0; part < 3; ++part) palette[colour][part] = kColourRgb[colour][part];
  return palette;
}

// Colour-vision deficiencies at full severity, on linear RGB (the matrices of
// Machado, Oliveira and Fernandes, 2009).
struct Vision {
  const char* name;
  Matrix matrix;
};
const std::array<Vision, 4> kVisions{{
    {"full colour vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
}};

double linear(double channel) {
  const double c = channel / 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// OKLab lightness of a colour as the given vision sees it.
double lightness(const Rgb& colour, const Matrix& vision) {
  Rgb lin{};
  for (int i = 0; i < 3; ++i) {
    double sum = 0;
    for (int j = 0; j < 3; ++j) sum += vision[i][j] * linear(colour[j]);
    lin[i] = std::clamp(sum, 0.0, 1.0);
  }
  const double l = std::cbrt(0.4122214708 * lin[0] + 0.5363325363 * lin[1] + 0.0514459929 * lin[2]);
  const double m = std::cbrt(0.2119034982 * lin[0] + 0.6806995451 * lin[1] + 0.1073969566 * lin[2]);
  const double s = std::cbrt(0.0883024619 * lin[0] + 0.2817188376 * lin[1] + 0.6299787005 * lin[2]);
  return 0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s;
}

// Black text on mid grey is about 0.45 apart; below 0.4 a letter starts to fade.
constexpr double kLeastLightnessContrast = 0.4;

TEST(ColourMarks, AreSixteenDifferentLetters) {
  std::set<char> letters;
  for (const ColourMark& mark : kColourMarks) {
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(mark.letter))) << mark.letter;
    letters.insert(mark.letter);
  }
  EXPECT_EQ(letters.size(), kColourMarks.size());
}

TEST(ColourMarks, StandOutByLightnessUnderEveryColourVision) {
  struct Palette {
    const char* name;
    std::array<Rgb, 16> colours;
  };
  Palette terminal{"terminal", {}};
  for (int colour = 0; colour < 16; ++colour)
    terminal.colours[colour] = xtermColour(kPcTo256[colour]);
  for (const Palette& palette : {terminal, Palette{"page", pagePalette()}}) {
    for (const Vision& vision : kVisions) {
      for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(std::string(palette.name) + ", " + vision.name + ", colour " +
                     std::to_string(colour));
        const ColourMark mark = kColourMarks[colour];
        EXPECT_NE(mark.foreground, colour);
        const double contrast =
            std::abs(lightness(palette.colours[mark.foreground], vision.matrix) -
                     lightness(palette.colours[colour], vision.matrix));
        EXPECT_GE(contrast, kLeastLightnessContrast);
      }
    }
  }
}

TEST(ColourMarks, TheTerminalDrawsEachColoursMarkOnItself) {
  constexpr std::uint8_t kBlockCode = 219;
  for (int colour = 0; colour < 32; ++colour) {
    SCOPED_TRACE(colour);
    const Cell block{kBlockCode,
                     Attribute{static_cast<std::uint8_t>(colour % 16), 0, colour >= 16}};
    const ColourMark mark = colourMark(colour);
    const ShownCell look = cellLook(block, ColourDepth::k256, true);
    if (colour >= 16) {
      // A blinking block (a hint) blinks whole, as it does without marks.
      EXPECT_EQ(look, cellLook(block, ColourDepth::k256, false));
      continue;
    }
    EXPECT_EQ(look, shownGlyph(static_cast<char32_t>(mark.letter), kPcTo256[mark.foreground],
                               kPcTo256[colour], false, false));
    // Two columns wide: the letter, then a blank on the same colour.
    EXPECT_EQ(secondColumn(look), shownBlank(kPcTo256[colour]));
    // On 8 colours the bright half keeps its letter on the dark half's colour.
    const ShownCell eight = cellLook(block, ColourDepth::k8, true);
    EXPECT_EQ(eight.glyph, static_cast<char32_t>(mark.letter));
    EXPECT_EQ(eight.background, kPcToAnsi[colour & 7]);
  }
  // Text is never marked.
  const Cell text{'A', Attribute{4, 0, false}};
  EXPECT_EQ(cellLook(text, ColourDepth::k256, true), cellLook(text, ColourDepth::k256, false));
}

}  // namespace
}  // namespace tesselor::host

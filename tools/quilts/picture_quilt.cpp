// The picture's reduction. Weights are whole numbers (a cell's edges fall on
// twelfths of a pixel) and linear light is held in 16 bits, so the sums are
// exact and the native tool and the page's WebAssembly find the same colours.
#include "tools/quilts/picture_quilt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "console/colours.h"

namespace tesselor {
namespace {

// Turns a picture into quilt colours in two stages: area averages in linear light, then a search
// for the nearest palette colour in OKLab. quiltFromPicture checks the buffer, picks the centred
// square and has averageCell fill the grid cell by cell. Both public functions end in
// nearestToLinear, so a single colour and a cell's average are matched by the same rule. The two
// lookup tables are built on first use and then only read; the palette's is computed from the
// linear one.
constexpr int kLinearMax = 65535;

struct Lab {
  double lightness, a, b;
};

const std::array<int, 256>& linearTable() {
  static const std::array<int, 256> table = [] {
    std::array<int, 256> values{};
    for (int level = 0; level < 256; ++level) {
      double c = level / 255.0;
      // The sRGB decoding curve, straight near black and a power above: level 10 gives 0.0392 /
      // 12.92, stored as 199, and level 255 gives 65535.
      double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
      values[level] = static_cast<int>(std::lround(linear * kLinearMax));
    }
    return values;
  }();
  return table;
}

Lab oklab(double red, double green, double blue) {
  double l = std::cbrt(0.4122214708 * red + 0.5363325363 * green + 0.0514459929 * blue);
  double m = std::cbrt(0.2119034982 * red + 0.6806995451 * green + 0.1073969566 * blue);
  double s = std::cbrt(0.0883024619 * red + 0.2817188376 * green + 0.6299787005 * blue);
  return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
          1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
          0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

const std::array<Lab, kColourCount>& paletteLab() {
  static const std::array<Lab, kColourCount> labs = [] {
    std::array<Lab, kColourCount> values{};
    const auto& linear = linearTable();
    for (int colour = 0; colour < kColourCount; ++colour) {
      const auto& rgb = kColourRgb[colour];
      // Goes through the same table and division as nearestQuiltColour, so an exact palette colour
      // is at distance 0 from its own entry.
      values[colour] =
          oklab(linear[rgb[0]] / double(kLinearMax), linear[rgb[1]] / double(kLinearMax),
                linear[rgb[2]] / double(kLinearMax));
    }
    return values;
  }();
  return labs;
}

// Linear red, green and blue in 0-1.
int nearestToLinear(double red, double green, double blue) {
  Lab lab = oklab(red, green, blue);
  int best = 0;
  double bestDistance = INFINITY;
  for (int colour = 0; colour < kColourCount; ++colour) {
    const Lab& to = paletteLab()[colour];
    double distance = (lab.lightness - to.lightness) * (lab.lightness - to.lightness) +
                      (lab.a - to.a) * (lab.a - to.a) + (lab.b - to.b) * (lab.b - to.b);
    // Squared distance orders colours as the distance itself would. The strict comparison keeps
    // the lower number on a tie.
    if (distance < bestDistance) {
      best = colour;
      bestDistance = distance;
    }
  }
  return best;
}

// How much of pixel `pixel` lies in cell `cell` of a square of `side` pixels cut
// in 12, in twelfths of a pixel.
long long overlap(int pixel, int cell, int side) {
  // Both spans are measured in twelfths of a pixel. With side 100, cell 0 covers 0-100 and pixel 8
  // covers 96-108, so 4 twelfths go to cell 0 and the other 8 to cell 1.
  long long from = std::max<long long>(1LL * cell * side, 12LL * pixel);
  long long to = std::min<long long>(1LL * (cell + 1) * side, 12LL * (pixel + 1));
  return std::max(0LL, to - from);
}

// One cell's average, linear, transparency over white.
int averageCell(const RgbaPicture& picture, int left, int top, int side, int row, int column) {
  const auto& linear = linearTable();
  std::array<unsigned long long, 3> sums{};
  unsigned long long total = 0;
  // Start rounds down and end rounds up, so a pixel cut by a cell's edge is visited from both
  // sides: with side 100, cell 0 takes pixels 0-8 and cell 1 starts at 8.
  for (int y = row * side / 12; y < std::min(side, ((row + 1) * side + 11) / 12); ++y) {
    long long weightY = overlap(y, row, side);
    for (int x = column * side / 12; x < std::min(side, ((column + 1) * side + 11) / 12); ++x) {
      unsigned long long weight = weightY * overlap(x, column, side);
      const std::uint8_t* pixel =
          &picture.rgba[(static_cast<std::size_t>(top + y) * picture.width + left + x) * 4];
      // Blends over white after decoding, in linear light: at alpha 0 only kLinearMax * 255 is
      // left, whatever colour the pixel holds.
      for (int channel = 0; channel < 3; ++channel)
        sums[channel] += weight * (1ULL * linear[pixel[channel]] * pixel[3] +
                                   1ULL * kLinearMax * (255 - pixel[3]));
      total += weight;
    }
  }
  // The weights add up to side * side, so total is never 0; dividing by the largest alpha and
  // linear value too brings the sums to 0-1.
  double scale = double(total) * 255.0 * kLinearMax;
  return nearestToLinear(sums[0] / scale, sums[1] / scale, sums[2] / scale);
}

}  // namespace

int nearestQuiltColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const auto& linear = linearTable();
  return nearestToLinear(linear[red] / double(kLinearMax), linear[green] / double(kLinearMax),
                         linear[blue] / double(kLinearMax));
}

ColourGrid quiltFromPicture(const RgbaPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
    throw std::invalid_argument("a picture without its pixels");
  int side = std::min(picture.width, picture.height);
  // When the difference is odd, halving rounds down and the extra column or row is lost at the
  // right or bottom.
  int left = (picture.width - side) / 2;
  int top = (picture.height - side) / 2;
  ColourGrid quilt;
  for (int row = 0; row < kGridSize; ++row)
    for (int column = 0; column < kGridSize; ++column)
      quilt.at(row + 1, column + 1) = averageCell(picture, left, top, side, row, column);
  return quilt;
}

}  // namespace tesselor

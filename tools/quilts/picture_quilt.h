// A quilt made from a picture: the picture cropped square about its centre,
// reduced to 12 x 12 by the average of each cell's area in linear light, and
// each cell given the one of the 16 colours nearest to it in OKLab, where
// distance follows what the eye sees; flat colour, no dithering. The command
// line and the page both reduce with this code, so one picture makes one quilt.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/game_state.h"

namespace tesselor {

// Pixels row by row, four bytes each: red, green, blue and alpha (not
// premultiplied), red first.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// std::invalid_argument for a picture without pixels or with fewer bytes than
// its size needs. Transparent parts count as white: black is the open patch's
// colour, and a picture's empty background should not turn into holes.
ColourGrid quiltFromPicture(const RgbaPicture& picture);

// The PC colour nearest to an sRGB colour by OKLab distance (ties: the lower number).
int nearestQuiltColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace tesselor

// A picture of palette indices, row by row from the top: what the contact sheet
// draws into and the PNG writer stores.
#pragma once

#include <cstdint>
#include <vector>

namespace tesselor {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height indices

  IndexedImage(int w, int h, std::uint8_t background)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, background) {}

  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

  // Fills the rectangle, clipped to the picture.
  void fill(int x, int y, int w, int h, std::uint8_t index) {
    for (int row = y < 0 ? 0 : y; row < y + h && row < height; ++row)
      for (int column = x < 0 ? 0 : x; column < x + w && column < width; ++column)
        pixels[static_cast<std::size_t>(row) * width + column] = index;
  }
};

}  // namespace tesselor

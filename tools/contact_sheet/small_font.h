// A 5 x 7 capital-letter font for the contact sheet's captions: letters (shown as
// capitals), digits and the few marks quilt names use.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/contact_sheet/indexed_image.h"

namespace tesselor {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = kGlyphWidth + 1;

// Draws the text with its top-left corner at (x, y); each font pixel becomes a
// scale x scale square. Characters the font lacks show as a small box.
void drawText(IndexedImage& image, int x, int y, std::string_view text, std::uint8_t colour,
              int scale = 1);

}  // namespace tesselor

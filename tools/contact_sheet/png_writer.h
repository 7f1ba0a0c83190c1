// Writes an indexed picture as a PNG file's bytes: a palette of up to 256 colours,
// eight bits a pixel, the image data in uncompressed deflate blocks, so nothing
// beyond the standard library is needed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/contact_sheet/indexed_image.h"

namespace tesselor {

using Rgb = std::array<std::uint8_t, 3>;

std::string encodePng(const IndexedImage& image, const std::vector<Rgb>& palette);

// The CRC-32 that PNG chunks carry (exposed for whoever reads the file back).
std::uint32_t pngCrc(const std::string& bytes);

}  // namespace tesselor

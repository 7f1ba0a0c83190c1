// Reading the orientation out of a JPEG's APP1 "Exif" segment, every offset
// checked against the segment's end, and turning the pixels by it.
#include "tools/pictures/picture_orientation.h"

#include <cstdint>
#include <string_view>

namespace tesselor {
namespace {

// Finds the orientation number in a JPEG's metadata and rearranges RGBA pixels by it.
// jpegOrientation walks the segments up to the Exif one, orientationInExif searches the first
// directory of the TIFF data there, and TiffReader supplies the bounds test and the byte order.
// Whatever cannot be read gives 1, for which orientPicture returns an unchanged copy, so one
// result can go straight into the other.
constexpr int kOrientationTag = 0x0112;

// Whole numbers of the TIFF structure inside the segment, in its byte order.
struct TiffReader {
  std::string_view data;
  bool bigEndian = false;

  // Subtracting after the first test avoids at + size, which could wrap round for a huge offset.
  bool has(std::size_t at, std::size_t size) const {
    return at <= data.size() && size <= data.size() - at;
  }
  // Does no bounds check: callers establish the range first. The bytes 12 01 read as 0x0112 in
  // little-endian order, because the index then runs from the last byte back.
  unsigned read(std::size_t at, int size) const {
    unsigned value = 0;
    for (int i = 0; i < size; ++i) {
      auto byte = static_cast<std::uint8_t>(data[at + (bigEndian ? i : size - 1 - i)]);
      value = (value << 8) | byte;
    }
    return value;
  }
};

int orientationInExif(std::string_view tiff) {
  if (tiff.size() < 8 || (tiff.substr(0, 2) != "II" && tiff.substr(0, 2) != "MM")) return 1;
  TiffReader reader{tiff, tiff[0] == 'M'};
  if (reader.read(2, 2) != 42) return 1;
  std::size_t directory = reader.read(4, 4);
  if (!reader.has(directory, 2)) return 1;
  unsigned entries = reader.read(directory, 2);
  for (unsigned entry = 0; entry < entries; ++entry) {
    // A two-byte count precedes entries of 12 bytes: with the directory at 8, entry 1 starts at 8
    // + 2 + 12 = 22.
    std::size_t at = directory + 2 + 12 * static_cast<std::size_t>(entry);
    if (!reader.has(at, 12)) return 1;
    if (reader.read(at, 2) != kOrientationTag) continue;
    unsigned value = reader.read(at + 2, 2) == 3 ? reader.read(at + 8, 2) : 1;  // a SHORT
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

}  // namespace

int jpegOrientation(const std::string& bytes) {
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 4 <= bytes.size() && static_cast<std::uint8_t>(bytes[at]) == 0xFF) {
    auto marker = static_cast<std::uint8_t>(bytes[at + 1]);
    if (marker == 0xDA || marker == 0xD9) break;  // the pixels begin, or the image ends
    // The length counts its own two bytes but not the marker's, so 2 is an empty segment and
    // anything less is malformed.
    std::size_t length =
        (static_cast<std::uint8_t>(bytes[at + 2]) << 8) | static_cast<std::uint8_t>(bytes[at + 3]);
    if (length < 2 || at + 2 + length > bytes.size()) break;
    std::string_view segment(bytes.data() + at + 4, length - 2);
    // The explicit 6 keeps both zero bytes in the comparison. An APP1 segment with other content
    // is stepped over.
    if (marker == 0xE1 && segment.starts_with(std::string_view("Exif\0\0", 6)))
      return orientationInExif(segment.substr(6));
    at += 2 + length;
  }
  return 1;
}

RgbaPicture orientPicture(const RgbaPicture& picture, int orientation) {
  if (orientation < 2 || orientation > 8) return picture;
  const int w = picture.width, h = picture.height;
  const bool turned = orientation >= 5;
  RgbaPicture seen{turned ? h : w, turned ? w : h, std::vector<std::uint8_t>(picture.rgba.size())};
  for (int y = 0; y < seen.height; ++y) {
    for (int x = 0; x < seen.width; ++x) {
      // Works backwards from each seen pixel to its stored one, so every target is filled once.
      // For orientation 6 and a stored 4 by 3 picture, the seen one is 3 by 4 and its top left
      // pixel comes from x 0, y 2, the stored bottom left.
      int fromX = x, fromY = y;
      switch (orientation) {
        case 2:
          fromX = w - 1 - x;
          break;
        case 3:
          fromX = w - 1 - x, fromY = h - 1 - y;
          break;
        case 4:
          fromY = h - 1 - y;
          break;
        case 5:
          fromX = y, fromY = x;
          break;
        case 6:
          fromX = y, fromY = h - 1 - x;
          break;
        case 7:
          fromX = w - 1 - y, fromY = h - 1 - x;
          break;
        case 8:
          fromX = w - 1 - y, fromY = x;
          break;
      }
      const std::size_t from = (static_cast<std::size_t>(fromY) * w + fromX) * 4;
      const std::size_t to = (static_cast<std::size_t>(y) * seen.width + x) * 4;
      for (int channel = 0; channel < 4; ++channel)
        seen.rgba[to + channel] = picture.rgba[from + channel];
    }
  }
  return seen;
}

}  // namespace tesselor

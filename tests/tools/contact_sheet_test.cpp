// The contact sheet: each quilt's cells land where the layout says, in their own
// colours, and the PNG holds exactly that picture (signature, chunk checksums,
// and the stored image rows read back).
#include "tools/contact_sheet/contact_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/tools/tool_support.h"

namespace tesselor::testing {
namespace {

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The image rows of a PNG whose IDAT is one zlib stream of stored blocks, filter
// bytes removed; checks each chunk's CRC on the way.
std::string storedRows(const std::string& png, int width) {
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::string zlib;
  for (std::size_t at = 8; at < png.size();) {
    std::uint32_t length = bigEndian(png, at);
    std::string typed = png.substr(at + 4, length + 4);
    EXPECT_EQ(bigEndian(png, at + 8 + length), pngCrc(typed)) << typed.substr(0, 4);
    if (typed.substr(0, 4) == "IDAT") zlib += typed.substr(4);
    at += 12 + length;
  }
  std::string raw;
  for (std::size_t at = 2; at + 4 < zlib.size();) {
    bool last = zlib[at] & 1;
    std::size_t length =
        static_cast<unsigned char>(zlib[at + 1]) | static_cast<unsigned char>(zlib[at + 2]) << 8;
    raw += zlib.substr(at + 5, length);
    at += 5 + length;
    if (last) break;
  }
  std::string rows;
  for (std::size_t row = 0; row * (width + 1) < raw.size(); ++row) {
    EXPECT_EQ(raw[row * (width + 1)], '\0') << "row " << row << " filter";
    rows += raw.substr(row * (width + 1) + 1, width);
  }
  return rows;
}

TEST(ContactSheet, ShowsEveryQuiltCellInItsColour) {
  const auto& designs = shippedQuilts();
  IndexedImage sheet = drawContactSheet(designs);
  for (int index : {0, 17, 49})
    for (auto [row, column] : {std::pair{1, 1}, std::pair{7, 4}, std::pair{12, 12}}) {
      SCOPED_TRACE(designs[index].name + " cell " + std::to_string(row) + "," +
                   std::to_string(column));
      PixelPosition at = sheetCellOrigin(index, row, column);
      int colour = designs[index].quilt.colours.at(row, column);
      EXPECT_EQ(sheet.at(at.x, at.y), colour);
      EXPECT_EQ(sheet.at(at.x + kSheetCellPixels - 1, at.y + kSheetCellPixels - 1), colour);
    }
}

TEST(ContactSheet, WritesThePictureAsAValidPng) {
  IndexedImage sheet = drawContactSheet(shippedQuilts());
  std::string png = encodePng(sheet, sheetPalette());
  EXPECT_EQ(bigEndian(png, 16), static_cast<std::uint32_t>(sheet.width));
  EXPECT_EQ(bigEndian(png, 20), static_cast<std::uint32_t>(sheet.height));
  std::string rows = storedRows(png, sheet.width);
  EXPECT_EQ(rows, std::string(sheet.pixels.begin(), sheet.pixels.end()));
}

}  // namespace
}  // namespace tesselor::testing

// PNG writing: signature, IHDR, PLTE, one IDAT of stored deflate blocks, IEND.
#include "tools/contact_sheet/png_writer.h"

#include <algorithm>

namespace tesselor {
namespace {

// Builds the PNG in memory from the inside out: the picture becomes scanlines, these go into a
// zlib stream, and putChunk wraps that with its length and checksum. Two checksums are involved:
// Adler-32 over the raw scanlines and CRC-32 over each chunk.
constexpr std::size_t kStoredBlockLimit = 65535;

void putBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so these two are joined first.
  std::string typed = std::string(type, 4) + data;
  out += typed;
  putBigEndian(out, pngCrc(typed));
}

std::uint32_t adler32(const std::string& bytes) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : bytes) {
    // Reducing at each step keeps both sums below 65536, so they fit the two halves of the result.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// Each row starts with filter type 0 (none), then its indices.
std::string scanlines(const IndexedImage& image) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(image.width + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';
    raw.append(
        reinterpret_cast<const char*>(&image.pixels[static_cast<std::size_t>(y) * image.width]),
        static_cast<std::size_t>(image.width));
  }
  return raw;
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string storedZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  std::size_t offset = 0;
  // The body runs once even for empty input, because the stream needs a final block.
  do {
    std::size_t length = std::min(kStoredBlockLimit, raw.size() - offset);
    // Only the last block carries the flag: 100000 bytes go out as 65535 with 0, then 34465 with
    // 1.
    bool last = offset + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    // Block lengths go low byte first, unlike the chunk numbers, followed by their complement:
    // 34465 is written A1 86 5E 79.
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(raw, offset, length);
    offset += length;
  } while (offset < raw.size());
  putBigEndian(out, adler32(raw));
  return out;
}

}  // namespace

std::uint32_t pngCrc(const std::string& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  // The unsigned byte keeps the table index right for values above 127.
  for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string encodePng(const IndexedImage& image, const std::vector<Rgb>& palette) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(image.width));
  putBigEndian(header, static_cast<std::uint32_t>(image.height));
  // The length 5 is needed because the bytes include zeros, at which a plain literal would end.
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit indices, palette, no interlace
  putChunk(png, "IHDR", header);
  std::string colours;
  for (const Rgb& rgb : palette) colours.append(rgb.begin(), rgb.end());
  putChunk(png, "PLTE", colours);
  putChunk(png, "IDAT", storedZlib(scanlines(image)));
  putChunk(png, "IEND", "");
  return png;
}

}  // namespace tesselor

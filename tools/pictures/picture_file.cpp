// The three decoders, each behind the same refusal: a picture's size is known
// from its header before its pixels are made, so a file claiming a huge picture
// costs nothing.
#include "tools/pictures/picture_file.h"

#include <png.h>
#include <turbojpeg.h>
#include <webp/decode.h>

#include <fstream>
#include <memory>

#include "tools/pictures/picture_orientation.h"

namespace tesselor {
namespace {

// Turns the bytes of an encoded picture into an RGBA buffer of four bytes a pixel, or into a
// sentence that says why not. readPictureFile loads the bytes up to a limit and passes them to
// decodePicture, which picks a decoder by the leading signature. Each decoder keeps one order:
// read the header, test the size with fits, allocate with blankPicture, then decode into that
// buffer. Failures leave through refused, with an empty picture.
constexpr const char* kTooLarge =
    "the picture is too large (over 50 million pixels); make it smaller first";

PictureReading refused(std::string problem) {
  return {std::nullopt, std::move(problem)};
}

// The long long parameters keep the product of two int sides from overflowing: 50,000 by 50,000 is
// 2,500,000,000, more than a 32-bit int holds.
bool fits(long long width, long long height) {
  return width > 0 && height > 0 && width * height <= kMaxPicturePixels;
}

RgbaPicture blankPicture(int width, int height) {
  return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
}

PictureReading decodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return refused("the PNG picture is damaged (" + std::string(image.message) + ")");
  // From here every return releases what libpng allocated for the image. The struct itself is on
  // the stack and is not deleted.
  std::unique_ptr<png_image, void (*)(png_image*)> owner(&image, png_image_free);
  if (!fits(image.width, image.height)) return refused(kTooLarge);
  // Must be set between the two libpng calls: finish_read converts whatever the file holds to this
  // layout, which the buffer is sized for.
  image.format = PNG_FORMAT_RGBA;
  RgbaPicture picture = blankPicture(image.width, image.height);
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
    return refused("the PNG picture is damaged (" + std::string(image.message) + ")");
  return {std::move(picture), ""};
}

PictureReading decodeJpeg(const std::string& bytes) {
  std::unique_ptr<void, int (*)(tjhandle)> decoder(tjInitDecompress(), tjDestroy);
  if (!decoder) return refused("the JPEG decoder cannot start");
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int width = 0, height = 0, subsampling = 0, colourSpace = 0;
  if (tjDecompressHeader3(decoder.get(), data, bytes.size(), &width, &height, &subsampling,
                          &colourSpace) != 0 ||
      width <= 0 || height <= 0)
    return refused("the JPEG picture is damaged (" + std::string(tjGetErrorStr2(decoder.get())) +
                   ")");
  if (!fits(width, height)) return refused(kTooLarge);
  RgbaPicture picture = blankPicture(width, height);
  // A pitch of 0 means rows of width * 4 bytes without padding, as blankPicture lays them out.
  if (tjDecompress2(decoder.get(), data, bytes.size(), picture.rgba.data(), width, 0, height,
                    TJPF_RGBA, 0) != 0)
    return refused("the JPEG picture is damaged (" + std::string(tjGetErrorStr2(decoder.get())) +
                   ")");
  // Turning may swap the sides but keeps the pixel count, so the size test above still holds.
  return {orientPicture(picture, jpegOrientation(bytes)), ""};
}

PictureReading decodeWebp(const std::string& bytes) {
  auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK)
    return refused("the WebP picture is damaged");
  if (features.has_animation) return refused("the WebP picture is animated; take one frame of it");
  if (!fits(features.width, features.height)) return refused(kTooLarge);
  RgbaPicture picture = blankPicture(features.width, features.height);
  if (!WebPDecodeRGBAInto(data, bytes.size(), picture.rgba.data(), picture.rgba.size(),
                          features.width * 4))
    return refused("the WebP picture is damaged");
  return {std::move(picture), ""};
}

}  // namespace

PictureReading decodePicture(const std::string& bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return decodePng(bytes);
  if (bytes.starts_with("\xFF\xD8\xFF")) return decodeJpeg(bytes);
  // RIFF also holds other formats, so bytes 8-11 must say WEBP. The length test comes first
  // because compare throws when its start lies past the end.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.compare(8, 4, "WEBP") == 0)
    return decodeWebp(bytes);
  return refused("the file is not a PNG, JPEG or WebP picture");
}

PictureReading readPictureFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return refused("cannot open the picture");
  std::string bytes;
  char buffer[65536];
  // The last, shorter read fails but still delivers bytes, so gcount keeps the loop going for
  // them.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    // Tested after each chunk, so memory never holds more than one buffer beyond the limit.
    if (static_cast<long long>(bytes.size()) > kMaxPictureFileBytes)
      return refused("the picture file is too large (over 100 MB)");
  }
  // Reaching the end also sets the fail state; only bad tells a real read error.
  if (file.bad()) return refused("cannot read the picture");
  return decodePicture(bytes);
}

}  // namespace tesselor

// Quilts from pictures: the fixture picture gives its quilt (cropped about the
// centre, averaged in linear light, matched in OKLab, transparency as white);
// the three decoders read what their encoders wrote; damaged and oversized
// files are refused with a sentence.
#include "tools/quilts/picture_quilt.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <webp/encode.h>

#include "console/colours.h"
#include "tests/tools/tool_support.h"
#include "tools/contact_sheet/png_writer.h"
#include "tools/pictures/picture_file.h"
#include "tools/pictures/picture_orientation.h"

namespace tesselor::testing {
namespace {

// tests/tools/pictures/quilt_fixture.png: 40 x 30, its 5 outer columns on each
// side red (cropped away); light blue top left; a one-pixel black and white
// checker top right (grey in linear light, not the cyan an average of the
// encoded values gives); transparent bottom left; yellow bottom right.
ColourGrid fixtureQuilt() {
  ColourGrid quilt;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      quilt.at(row, column) = row <= 6 ? (column <= 6 ? 9 : 7) : (column <= 6 ? 15 : 14);
  return quilt;
}

const std::string kFixture = std::string(TESSELOR_TEST_PICTURES) + "/quilt_fixture.png";

TEST(PictureQuilt, MakesTheFixturesQuilt) {
  PictureReading reading = readPictureFile(kFixture);
  ASSERT_TRUE(reading.picture) << reading.problem;
  EXPECT_EQ(reading.picture->width, 40);
  EXPECT_EQ(quiltFromPicture(*reading.picture), fixtureQuilt());
}

TEST(PictureQuilt, MatchesColoursByWhatTheEyeSees) {
  for (int colour = 0; colour < 16; ++colour) {
    const auto& rgb = kColourRgb[colour];
    EXPECT_EQ(nearestQuiltColour(rgb[0], rgb[1], rgb[2]), colour);
  }
  struct Case {
    int red, green, blue, colour;
  };
  // Worked out apart from this code; the last four differ from the nearest by
  // plain RGB distance (0, 6, 11 and 4), which weighs dark colours too much.
  for (const Case& test : {Case{250, 120, 20, 12}, Case{128, 0, 200, 5}, Case{240, 240, 230, 15},
                           Case{255, 200, 0, 14}, Case{30, 30, 40, 8}, Case{110, 60, 20, 8},
                           Case{150, 200, 255, 7}, Case{100, 40, 10, 8}}) {
    SCOPED_TRACE(std::to_string(test.red) + "," + std::to_string(test.green) + "," +
                 std::to_string(test.blue));
    EXPECT_EQ(nearestQuiltColour(test.red, test.green, test.blue), test.colour);
  }
}

RgbaPicture flatPicture(int width, int height, std::array<std::uint8_t, 4> pixel) {
  RgbaPicture picture{width, height, {}};
  for (int at = 0; at < width * height; ++at)
    picture.rgba.insert(picture.rgba.end(), pixel.begin(), pixel.end());
  return picture;
}

TEST(PictureQuilt, TakesPicturesOfEverySize) {
  // One pixel fills every cell; a tall strip is cropped to its middle.
  EXPECT_EQ(quiltFromPicture(flatPicture(1, 1, {170, 0, 0, 255})).at(12, 12), 4);
  RgbaPicture strip = flatPicture(5, 17, {0, 170, 0, 255});
  for (int x = 0; x < 5; ++x)
    std::copy_n("\xFF\x00\x00\xFF", 4, &strip.rgba[x * 4]);  // top row red
  ColourGrid quilt = quiltFromPicture(strip);
  for (int column = 1; column <= kGridSize; ++column) EXPECT_EQ(quilt.at(1, column), 2);
  EXPECT_THROW(quiltFromPicture(RgbaPicture{0, 0, {}}), std::invalid_argument);
  EXPECT_THROW(quiltFromPicture(RgbaPicture{4, 4, std::vector<std::uint8_t>(63)}),
               std::invalid_argument);
}

std::string webpOf(const RgbaPicture& picture) {
  std::uint8_t* output = nullptr;
  std::size_t size = WebPEncodeLosslessRGBA(picture.rgba.data(), picture.width, picture.height,
                                            picture.width * 4, &output);
  std::string bytes(reinterpret_cast<char*>(output), size);
  WebPFree(output);
  return bytes;
}

std::string jpegOf(const RgbaPicture& picture) {
  tjhandle encoder = tjInitCompress();
  unsigned char* output = nullptr;
  unsigned long size = 0;
  tjCompress2(encoder, picture.rgba.data(), picture.width, 0, picture.height, TJPF_RGBA, &output,
              &size, TJSAMP_444, 95, 0);
  std::string bytes(reinterpret_cast<char*>(output), size);
  tjFree(output);
  tjDestroy(encoder);
  return bytes;
}

TEST(PictureFile, ReadsWebpAndJpegAsThePngReads) {
  RgbaPicture fixture = *readPictureFile(kFixture).picture;
  PictureReading webp = decodePicture(webpOf(fixture));
  ASSERT_TRUE(webp.picture) << webp.problem;
  // Lossless, though it may change the colour of pixels nobody can see.
  EXPECT_EQ(webp.picture->width, 40);
  EXPECT_EQ(quiltFromPicture(*webp.picture), fixtureQuilt());
  // JPEG keeps no transparency and blurs the checker: flat quarters survive it.
  RgbaPicture quarters = flatPicture(48, 48, {0, 0, 170, 255});
  for (int y = 24; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      std::copy_n("\xFF\xFF\x55\xFF", 4, &quarters.rgba[(y * 48 + x) * 4]);
  PictureReading jpeg = decodePicture(jpegOf(quarters));
  ASSERT_TRUE(jpeg.picture) << jpeg.problem;
  ColourGrid quilt = quiltFromPicture(*jpeg.picture);
  EXPECT_EQ(quilt.at(1, 1), 1);
  EXPECT_EQ(quilt.at(12, 12), 14);
}

TEST(PictureFile, TurnsAPhotoAsTheCameraRecordedIt) {
  // Six labelled pixels, three wide and two high: a b c over d e f.
  RgbaPicture labels{3, 2, {}};
  for (char label : std::string("abcdef"))
    labels.rgba.insert(labels.rgba.end(), {std::uint8_t(label), 0, 0, 255});
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "abc|def"},  {2, "cba|fed"},  {3, "fed|cba"},  {4, "def|abc"},
      {5, "ad|be|cf"}, {6, "da|eb|fc"}, {7, "fc|eb|da"}, {8, "cf|be|ad"}};
  for (const auto& [orientation, expected] : cases) {
    SCOPED_TRACE(orientation);
    RgbaPicture seen = orientPicture(labels, orientation);
    std::string rows;
    for (int y = 0; y < seen.height; ++y) {
      if (y > 0) rows += '|';
      for (int x = 0; x < seen.width; ++x) rows += char(seen.rgba[(y * seen.width + x) * 4]);
    }
    EXPECT_EQ(rows, expected);
  }

  // A photo stored on its side (orientation 6: turn it right): blue above yellow
  // as stored, yellow left of blue as seen.
  RgbaPicture stored = flatPicture(64, 32, {0, 0, 170, 255});
  for (int y = 16; y < 32; ++y)
    for (int x = 0; x < 64; ++x) std::copy_n("\xFF\xFF\x55\xFF", 4, &stored.rgba[(y * 64 + x) * 4]);
  const std::string jpeg = jpegOf(stored);
  auto withExif = [&](std::string tiff) {
    std::string segment = std::string("Exif\0\0", 6) + tiff;
    std::string app1 = "\xFF\xE1";
    app1 += char((segment.size() + 2) >> 8);
    app1 += char((segment.size() + 2) & 0xFF);
    return jpeg.substr(0, 2) + app1 + segment + jpeg.substr(2);
  };
  const std::string bigEndian("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0",
                              26);
  const std::string littleEndian("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0",
                                 26);
  for (const std::string& tiff : {bigEndian, littleEndian}) {
    EXPECT_EQ(jpegOrientation(withExif(tiff)), 6);
    PictureReading turned = decodePicture(withExif(tiff));
    ASSERT_TRUE(turned.picture) << turned.problem;
    EXPECT_EQ(turned.picture->width, 32);
    ColourGrid quilt = quiltFromPicture(*turned.picture);
    EXPECT_EQ(quilt.at(6, 1), 14);
    EXPECT_EQ(quilt.at(6, 12), 1);
  }
  // An orientation the file cannot back up is taken as none.
  EXPECT_EQ(jpegOrientation(jpeg), 1);
  EXPECT_EQ(jpegOrientation(withExif(bigEndian.substr(0, 14))), 1);
  EXPECT_EQ(jpegOrientation(withExif(std::string("MM\0*\xFF\xFF\xFF\xF0", 8))), 1);
  std::string nine = bigEndian;
  nine[19] = 9;
  EXPECT_EQ(jpegOrientation(withExif(nine)), 1);
}

// A PNG of one row that claims the given size: only its header is read.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = readWholeFile(kFixture);
  for (int byte = 0; byte < 4; ++byte) {
    png[16 + byte] = static_cast<char>(width >> (24 - 8 * byte));
    png[20 + byte] = static_cast<char>(height >> (24 - 8 * byte));
  }
  std::uint32_t crc = pngCrc(png.substr(12, 17));
  for (int byte = 0; byte < 4; ++byte) png[29 + byte] = static_cast<char>(crc >> (24 - 8 * byte));
  return png;
}

TEST(PictureFile, RefusesFilesThatAreNoPictureItCanUse) {
  const std::string png = readWholeFile(kFixture);
  struct Case {
    std::string name, bytes, problemStart;
  };
  const std::vector<Case> cases = {
      {"empty", "", "the file is not a PNG, JPEG or WebP picture"},
      {"text", "145 0 0 0\r\n", "the file is not a PNG, JPEG or WebP picture"},
      {"PNG cut short", png.substr(0, 60), "the PNG picture is damaged ("},
      {"PNG with a bad check", png.substr(0, 30) + "X" + png.substr(31),
       "the PNG picture is damaged ("},
      {"huge PNG", pngClaiming(100000, 100000), "the picture is too large"},
      {"JPEG cut short", jpegOf(flatPicture(16, 16, {1, 2, 3, 255})).substr(0, 40),
       "the JPEG picture is damaged ("},
      {"WebP cut short", webpOf(flatPicture(16, 16, {1, 2, 3, 255})).substr(0, 30),
       "the WebP picture is damaged"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PictureReading reading = decodePicture(test.bytes);
    EXPECT_FALSE(reading.picture);
    EXPECT_TRUE(reading.problem.starts_with(test.problemStart)) << reading.problem;
  }
  EXPECT_EQ(readPictureFile("/nonexistent/picture.png").problem, "cannot open the picture");
}

}  // namespace
}  // namespace tesselor::testing

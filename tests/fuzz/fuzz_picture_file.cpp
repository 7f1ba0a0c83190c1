// Fuzz target: any bytes as a picture file for tesselor-quilts --from-picture.
// Nothing may crash the decoders; a picture they refuse gets a sentence, and one
// they read has the pixels its size says, within the size allowed, and makes a
// quilt in the 16 colours.
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "tools/pictures/picture_file.h"
#include "tools/quilts/picture_quilt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselor;
  const PictureReading reading =
      decodePicture(std::string(reinterpret_cast<const char*>(data), size));
  if (!reading.picture) {
    FUZZ_CHECK(!reading.problem.empty(), "a picture refused without a sentence");
    return 0;
  }
  const RgbaPicture& picture = *reading.picture;
  FUZZ_CHECK(picture.width > 0 && picture.height > 0, "a picture of %d x %d", picture.width,
             picture.height);
  FUZZ_CHECK(1LL * picture.width * picture.height <= kMaxPicturePixels,
             "a picture too large taken");
  FUZZ_CHECK(picture.rgba.size() == 4ULL * picture.width * picture.height, "pixels missing");
  const ColourGrid quilt = quiltFromPicture(picture);
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      FUZZ_CHECK(quilt.at(row, column) >= 0 && quilt.at(row, column) < 16, "colour out of range");
  return 0;
}

// Reading a picture file (PNG, JPEG or WebP, told by its first bytes) into
// pixels, with Debian's libpng, libjpeg-turbo and libwebp. A file that is not
// one of them, damaged, or larger than a picture a quilt needs is refused with
// a sentence; nothing of it is used.
#pragma once

#include <optional>
#include <string>

#include "tools/quilts/picture_quilt.h"

namespace tesselor {

inline constexpr long long kMaxPicturePixels = 50'000'000;  // a phone's largest photo
inline constexpr long long kMaxPictureFileBytes = 100'000'000;

struct PictureReading {
  std::optional<RgbaPicture> picture;
  std::string problem;  // when picture is empty
};

PictureReading readPictureFile(const std::string& path);

// The same from the file's bytes.
PictureReading decodePicture(const std::string& bytes);

}  // namespace tesselor

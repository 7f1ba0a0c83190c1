// The orientation a camera records beside a JPEG's pixels (EXIF's orientation
// tag): a phone held upright stores its photo turned, and browsers show it
// turned back. tesselor-quilts does the same, so that a photo makes the same
// quilt on the command line as in the page.
#pragma once

#include <string>

#include "tools/quilts/picture_quilt.h"

namespace tesselor {

// 1-8 as EXIF numbers them; 1 (as stored) when the file says nothing readable.
int jpegOrientation(const std::string& bytes);

// The picture as it is to be seen: mirrored and turned as the orientation says.
RgbaPicture orientPicture(const RgbaPicture& picture, int orientation);

}  // namespace tesselor

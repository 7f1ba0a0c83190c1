// The forms numbers are written in, on the screen and in files.
#pragma once

#include <string>
#include <string_view>

namespace tesselor {

// " 5 ", "-12 ", " .5 ", " 1E-08 ": the plain number form, shared with the file writer.
std::string plainNumberForm(float value);
// "###" / "####" right-aligned, "%" before a form up to 4 characters too wide.
std::string formattedNumberForm(std::string_view format, float value);

}  // namespace tesselor

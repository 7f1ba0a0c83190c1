// Exact conversions between floats and decimal digits, in whole-number arithmetic
// only: the game's numbers never pass through the C library's conversions, whose
// long-double arithmetic would be most of the web program's code for numbers.
#pragma once

#include <string>
#include <string_view>

namespace tesselor {

// The value digits × 10^exponent; digits has no leading or trailing zeros ("0" for zero).
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

// The exact value of a finite magnitude (>= 0): every float has a finite decimal
// expansion, of at most 112 significant digits.
DecimalDigits exactDigits(float magnitude);

// The float nearest to digits × 10^exponent, the even one of two as near, and the
// largest float for all that lies beyond it. digits holds decimal digits only.
float nearestFloat(std::string_view digits, int exponent);

}  // namespace tesselor

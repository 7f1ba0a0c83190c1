// Tests for the exact float <-> decimal conversions, against the C library's own
// (exact in printf, correctly rounded in from_chars) over floats of every binade,
// the halfway points between them, and the ends of the float range.
#include "console/exact_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace tesselor {
namespace {

// Every so many bit patterns from 0 to the largest float: each binade many times over.
constexpr std::uint32_t kBitsStride = 104729;
constexpr std::uint32_t kInfinityBits = 0x7f800000;

// A double's exact value by printf (a double holds every float and every point
// halfway between two), as digits × 10^exponent without trailing zeros.
DecimalDigits printed(double value) {
  char text[800];
  std::snprintf(text, sizeof text, "%.760e", value);
  std::string digits;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  int exponent = std::atoi(p + 1) - static_cast<int>(digits.size()) + 1;
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (digits == "0") exponent = 0;
  return {digits, exponent};
}

// The C++ library's correctly rounded reading, held to the range of the floats.
float libraryNearest(const std::string& digits, int exponent) {
  const std::string text = digits + "e" + std::to_string(exponent);
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range)
    return std::strtod(text.c_str(), nullptr) > 1 ? FLT_MAX : 0;
  return std::isinf(value) ? FLT_MAX : value;
}

float fromBits(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}

TEST(ExactDigitsTest, AreTheFloatsWholeValue) {
  struct Case {
    float magnitude;
    const char* digits;
    int exponent;
  };
  for (const Case& c : {Case{0, "0", 0}, Case{1, "1", 0}, Case{0.5f, "5", -1}, Case{1e10f, "1", 10},
                        Case{0.1f, "100000001490116119384765625", -27},
                        Case{FLT_MAX, "34028234663852885981170418348451692544", 1}}) {
    const DecimalDigits exact = exactDigits(c.magnitude);
    EXPECT_EQ(exact.digits, c.digits) << c.magnitude;
    EXPECT_EQ(exact.exponent, c.exponent) << c.magnitude;
  }
}

TEST(ExactDigitsTest, MatchPrintfOverTheFloats) {
  for (std::uint64_t bits = 0; bits < kInfinityBits; bits += kBitsStride) {
    const float magnitude = fromBits(static_cast<std::uint32_t>(bits));
    const DecimalDigits exact = exactDigits(magnitude);
    const DecimalDigits expected = printed(magnitude);
    ASSERT_EQ(exact.digits, expected.digits) << "bits " << bits;
    ASSERT_EQ(exact.exponent, expected.exponent) << "bits " << bits;
  }
}

// Each float itself, the point halfway to the next float (a tie, to the even one),
// and that point cut short or lengthened by a last digit (the near float each way).
TEST(NearestFloatTest, MatchesTheLibraryAtFloatsAndHalfwayPoints) {
  for (std::uint64_t bits = 0; bits + 1 < kInfinityBits; bits += kBitsStride) {
    const float low = fromBits(static_cast<std::uint32_t>(bits));
    const float high = fromBits(static_cast<std::uint32_t>(bits + 1));
    const DecimalDigits exact = exactDigits(low);
    ASSERT_EQ(nearestFloat(exact.digits, exact.exponent), low) << "bits " << bits;
    const DecimalDigits half = printed((double{low} + double{high}) / 2);
    const DecimalDigits cut{half.digits.substr(0, half.digits.size() - 1), half.exponent + 1};
    const DecimalDigits longer{half.digits + "1", half.exponent - 1};
    for (const DecimalDigits& d : {half, cut, longer}) {
      ASSERT_EQ(nearestFloat(d.digits, d.exponent), libraryNearest(d.digits, d.exponent))
          << d.digits << "e" << d.exponent;
    }
  }
}

TEST(NearestFloatTest, MatchesTheLibraryOnDecimalsOfAnyLength) {
  std::mt19937 random(2026);
  for (int i = 0; i < 20000; ++i) {
    std::string digits(1 + random() % 40, '0');
    for (char& c : digits) c = static_cast<char>('0' + random() % 10);
    const int exponent = static_cast<int>(random() % 130) - 90;
    ASSERT_EQ(nearestFloat(digits, exponent), libraryNearest(digits, exponent))
        << digits << "e" << exponent;
  }
}

TEST(NearestFloatTest, HoldsToTheFloatsAtBothEnds) {
  const DecimalDigits aboveLargest = printed((double{FLT_MAX} + std::ldexp(1.0, 128)) / 2);
  const DecimalDigits halfLeast = printed(std::ldexp(1.0, -150));
  struct Case {
    std::string digits;
    int exponent;
    float nearest;
  };
  for (const Case& c : {
           Case{"0", 0, 0},
           Case{"000", 5, 0},
           Case{"1", 60, FLT_MAX},
           Case{aboveLargest.digits, aboveLargest.exponent, FLT_MAX},  // a tie with 2^128
           Case{aboveLargest.digits + "1", aboveLargest.exponent - 1, FLT_MAX},
           Case{"1", -60, 0},
           Case{halfLeast.digits, halfLeast.exponent, 0},  // a tie, to the even 0
           Case{halfLeast.digits + "1", halfLeast.exponent - 1, fromBits(1)},
       }) {
    EXPECT_EQ(nearestFloat(c.digits, c.exponent), c.nearest) << c.digits << "e" << c.exponent;
  }
}

}  // namespace
}  // namespace tesselor

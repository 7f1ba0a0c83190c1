// NumberReader: the decimal form, character by character, and the nearest float.
#include "console/number_reader.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace tesselor {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isSign(char c) {
  return c == '+' || c == '-';
}
bool isExponentMark(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

}  // namespace

void NumberReader::add(char c) {
  switch (part_) {
    case Part::kStart:
      part_ = Part::kInteger;
      if (isSign(c)) {
        negative_ = c == '-';
        return;
      }
      [[fallthrough]];
    case Part::kInteger:
      if (isDigit(c)) return addDigit(c, false);
      if (c == '.') {
        part_ = Part::kFraction;
        return;
      }
      break;
    case Part::kFraction:
      if (isDigit(c)) return addDigit(c, true);
      break;
    case Part::kExponentMark:
      if (isSign(c)) {
        exponentNegative_ = c == '-';
        part_ = Part::kExponentSign;
        return;
      }
      [[fallthrough]];
    case Part::kExponentSign:
    case Part::kExponent:
      if (isDigit(c)) return addExponentDigit(c);
      part_ = Part::kDone;
      return;
    case Part::kDone:
      return;
  }
  // Only a mantissa with a digit can take an exponent; anything else ends the number.
  part_ = isExponentMark(c) && anyDigit_ ? Part::kExponentMark : Part::kDone;
}

void NumberReader::addDigit(char digit, bool inFraction) {
  anyDigit_ = true;
  if (digits_.empty() && digit == '0') {
    if (inFraction) --pointPlace_;
    return;
  }
  if (!inFraction) ++pointPlace_;
  if (digits_.size() < kMaxDigits) {
    digits_ += digit;
  } else if (digit != '0') {
    droppedNonZero_ = true;
  }
}

void NumberReader::addExponentDigit(char digit) {
  part_ = Part::kExponent;
  if (exponent_ < kExponentCap) exponent_ = exponent_ * 10 + (digit - '0');
}

// A well-formed decimal text as the nearest float, and whether it lies beyond
// the floats. Libraries without a floating-point from_chars (the web build's)
// use strtof, whose ERANGE means the same only when the result is 0 or infinite.
static std::pair<float, bool> parseDecimal(const std::string& text) {
  float result = 0.0f;
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  return {result, error == std::errc::result_out_of_range};
#else
  errno = 0;
  result = std::strtof(text.c_str(), nullptr);
  return {result, errno == ERANGE && (result == 0.0f || std::isinf(result))};
#endif
}

float NumberReader::value() const {
  if (digits_.empty()) return 0.0f;
  const float largest = negative_ ? -FLT_MAX : FLT_MAX;
  // The value lies in [10^(place-1), 10^place).
  const long long place = pointPlace_ + (exponentNegative_ ? -exponent_ : exponent_);
  if (place > kPlaceAboveFloats) return largest;
  if (place < kPlaceBelowFloats) return 0.0f;
  std::string text = negative_ ? "-0." : "0.";
  text += digits_;
  if (droppedNonZero_) text += '1';
  text += 'e';
  text += std::to_string(place);
  const auto [result, outOfRange] = parseDecimal(text);
  if (outOfRange) return place > 0 ? largest : 0.0f;
  if (std::isinf(result)) return largest;
  return result == 0.0f ? 0.0f : result;  // no negative zero
}

// A part that has taken all it needs: nothing was left over, and no exponent
// mark or sign waits for its digits.
bool NumberReader::isWholeNumberText() const {
  return anyDigit_ &&
         (part_ == Part::kInteger || part_ == Part::kFraction || part_ == Part::kExponent);
}

bool isDecimal(std::string_view text) {
  NumberReader reader;
  for (char c : text) reader.add(c);
  return reader.isWholeNumberText();
}

}  // namespace tesselor

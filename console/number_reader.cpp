// NumberReader: the decimal form, character by character, and the nearest float.
#include "console/number_reader.h"

#include <cfloat>

#include "console/exact_decimal.h"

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

float NumberReader::value() const {
  if (digits_.empty()) return 0.0f;
  const float largest = negative_ ? -FLT_MAX : FLT_MAX;
  // The value lies in [10^(place-1), 10^place).
  const long long place = pointPlace_ + (exponentNegative_ ? -exponent_ : exponent_);
  if (place > kPlaceAboveFloats) return largest;
  if (place < kPlaceBelowFloats) return 0.0f;
  std::string digits = digits_;
  if (droppedNonZero_) digits += '1';
  const float magnitude =
      nearestFloat(digits, static_cast<int>(place) - static_cast<int>(digits.size()));
  if (magnitude == 0.0f) return 0.0f;  // no negative zero
  return negative_ ? -magnitude : magnitude;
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

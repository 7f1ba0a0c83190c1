// NumberReader: the text of one file item read as a decimal number, the way the
// game reads every number in its files. Plain and pure: the file channels feed it
// the item's characters, and the quilt checker asks it whether an item is a number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tesselor {

// Takes the item a character at a time, so that an item of any length costs no
// more memory than the digits that can matter. The value is that of the longest
// leading part that is a plain decimal number ("12AB" as 12, "1.2.3" as 1.2, "1E"
// as 1), or 0 if there is none; beyond the range of a float it is the largest
// float of its sign.
class NumberReader {
 public:
  void add(char c);
  float value() const;
  // True when everything added so far is one number in plain decimal form.
  bool isWholeNumberText() const;

 private:
  enum class Part { kStart, kInteger, kFraction, kExponentMark, kExponentSign, kExponent, kDone };

  // The decimal halfway points between floats have at most about 110 significant
  // digits; past 200, only whether anything non-zero follows can change the rounding.
  static constexpr std::size_t kMaxDigits = 200;
  static constexpr long long kExponentCap = 1'000'000'000;
  // 10^38 < FLT_MAX < 10^39, and all below 10^-46 is under half the least float.
  static constexpr long long kPlaceAboveFloats = 39;
  static constexpr long long kPlaceBelowFloats = -45;

  void addDigit(char digit, bool inFraction);
  void addExponentDigit(char digit);

  Part part_ = Part::kStart;
  bool negative_ = false;
  bool anyDigit_ = false;
  std::string digits_;  // significant digits, without leading zeros
  bool droppedNonZero_ = false;
  long long pointPlace_ = 0;  // the value is 0.digits_ times 10 ^ (pointPlace_ + exponent)
  bool exponentNegative_ = false;
  long long exponent_ = 0;
};

// Whether the whole text is one number in plain decimal form: a sign, digits with an
// optional point and fraction, an optional E or D exponent with digits.
bool isDecimal(std::string_view text);

}  // namespace tesselor

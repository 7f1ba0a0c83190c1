// The two number forms: the plain one (the screen and the progress file) and the
// formatted one (the status line's fields).
#include "console/number_forms.h"

#include <algorithm>
#include <cmath>

#include "console/exact_decimal.h"

namespace tesselor {

namespace {

constexpr int kSignificantDigits = 7;
constexpr int kFixedExponentLimit = 7;  // beyond 10^7 or below 10^-7 goes scientific
// Game values are always finite; these only keep a stray overflow readable.
constexpr const char* kNotANumberText = "NAN";
constexpr const char* kInfinityText = "INF";

// A magnitude rounded to the significant digits: digits * 10^exponent, where
// digits has no trailing zeros (zero is "0" with exponent 0).
struct RoundedDecimal {
  std::string digits;
  int exponent = 0;
};

// With the float's exact digits the digit after the kept ones is the true one,
// so the half-up rounding is exact, with no double-rounding surprises.
RoundedDecimal roundToSignificantDigits(float magnitude) {
  if (magnitude == 0) return {"0", 0};
  const DecimalDigits exact = exactDigits(magnitude);
  int firstDigitExponent = exact.exponent + static_cast<int>(exact.digits.size()) - 1;
  std::string mantissa = exact.digits;
  mantissa.resize(std::max<std::size_t>(mantissa.size(), kSignificantDigits + 1), '0');

  std::string kept = mantissa.substr(0, kSignificantDigits);
  if (mantissa[kSignificantDigits] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++firstDigitExponent;
    } else {
      ++kept[i];
    }
  }
  int exponent = firstDigitExponent - (kSignificantDigits - 1);
  while (kept.size() > 1 && kept.back() == '0') {
    kept.pop_back();
    ++exponent;
  }
  return {kept, exponent};
}

std::string fixedNotation(const RoundedDecimal& d) {
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (e >= 0) return d.digits + std::string(e, '0');
  if (n + e > 0) return d.digits.substr(0, n + e) + "." + d.digits.substr(n + e);
  return "." + std::string(-(n + e), '0') + d.digits;
}

std::string scientificNotation(const RoundedDecimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const int firstDigitExponent = d.exponent + static_cast<int>(d.digits.size()) - 1;
  std::string exponentDigits = std::to_string(std::abs(firstDigitExponent));
  if (exponentDigits.size() < 2) exponentDigits.insert(0, "0");
  return text + "E" + (firstDigitExponent < 0 ? "-" : "+") + exponentDigits;
}

std::string magnitudeDigits(float magnitude) {
  if (std::isnan(magnitude)) return kNotANumberText;
  if (std::isinf(magnitude)) return kInfinityText;
  RoundedDecimal d = roundToSignificantDigits(magnitude);
  const int n = static_cast<int>(d.digits.size());
  bool fixed = d.exponent >= -kFixedExponentLimit && d.exponent <= kFixedExponentLimit &&
               n + d.exponent <= kSignificantDigits;
  return fixed ? fixedNotation(d) : scientificNotation(d);
}

// The whole number nearest the value, halves away from zero, as "-" and digits.
std::string wholeNumberText(float value) {
  double rounded = std::round(static_cast<double>(value));
  if (rounded == 0) return "0";  // also catches -0 from small negatives
  // Exactly a float: below 2^23 whole numbers fit a float's significand, and from
  // there on every float is whole already.
  const DecimalDigits whole = exactDigits(std::fabs(static_cast<float>(rounded)));
  return (rounded < 0 ? "-" : "") + whole.digits + std::string(whole.exponent, '0');
}

}  // namespace

std::string plainNumberForm(float value) {
  std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  return sign + magnitudeDigits(std::fabs(value)) + " ";
}

std::string formattedNumberForm(std::string_view format, float value) {
  const std::size_t fieldWidth = format.size();
  std::string written = wholeNumberText(value);
  // Too wide for the field: the "%" marks the overflow, and nothing is cut off.
  if (written.size() > fieldWidth) return "%" + written;
  return std::string(fieldWidth - written.size(), ' ') + written;
}

}  // namespace tesselor

// Exact float <-> decimal conversions over whole numbers of any size.
#include "console/exact_decimal.h"

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tesselor {
namespace {

// A whole number in base 10^9, least significant limb first, no zero limb on top.
class Whole {
 public:
  explicit Whole(std::uint64_t value = 0) { add(value); }

  static Whole fromDigits(std::string_view digits) {
    Whole whole;
    for (std::size_t end = digits.size(); end > 0;) {
      const std::size_t start = end > kLimbDigits ? end - kLimbDigits : 0;
      std::uint32_t limb = 0;
      for (std::size_t i = start; i < end; ++i) limb = limb * 10 + (digits[i] - '0');
      whole.limbs_.push_back(limb);
      end = start;
    }
    whole.trim();
    return whole;
  }

  bool isZero() const { return limbs_.empty(); }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry % kLimbBase);
      carry /= kLimbBase;
    }
    add(carry);
    trim();
  }

  // Times base^count, in factors as large as a limb's multiplier can be.
  void multiplyByPower(std::uint32_t base, int count) {
    while (count > 0) {
      std::uint32_t factor = 1;
      for (; count > 0 && factor <= UINT32_MAX / base; --count) factor *= base;
      multiply(factor);
    }
  }

  std::string digits() const {
    if (limbs_.empty()) return "0";
    std::string text = std::to_string(limbs_.back());
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
      const std::string limb = std::to_string(limbs_[i]);
      text.append(kLimbDigits - limb.size(), '0');
      text += limb;
    }
    return text;
  }

  friend int compare(const Whole& a, const Whole& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  static constexpr std::uint32_t kLimbBase = 1'000'000'000;
  static constexpr std::size_t kLimbDigits = 9;

  // Appends value above the top limb (the top must be the last limb written).
  void add(std::uint64_t value) {
    for (; value > 0; value /= kLimbBase)
      limbs_.push_back(static_cast<std::uint32_t>(value % kLimbBase));
  }
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// The web build's C++ library has no std::bit_cast.
std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
float floatOf(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A finite float >= 0 as significand × 2^exponent.
struct BinaryForm {
  std::uint32_t significand;
  int exponent;
};

BinaryForm binaryForm(float magnitude) {
  const std::uint32_t bits = bitsOf(magnitude);
  const int biased = static_cast<int>(bits >> 23);
  const std::uint32_t fraction = bits & 0x7fffff;
  if (biased == 0) return {fraction, -149};  // below the normal floats
  return {fraction | 0x800000, biased - 150};
}

// Whether digits × 10^exponent lies below (-1), at (0) or above (1) the point
// halfway between the float and the next one up: (2 significand + 1) × 2^(exponent - 1).
int compareWithHalfwayAbove(const Whole& value, int exponent, float below) {
  const BinaryForm form = binaryForm(below);
  Whole left = value;
  Whole right(2 * std::uint64_t{form.significand} + 1);
  if (exponent >= 0) {
    left.multiplyByPower(10, exponent);
  } else {
    right.multiplyByPower(10, -exponent);
  }
  if (form.exponent >= 1) {
    right.multiplyByPower(2, form.exponent - 1);
  } else {
    left.multiplyByPower(2, 1 - form.exponent);
  }
  return compare(left, right);
}

float stepped(float magnitude, int step) {
  return floatOf(bitsOf(magnitude) + step);
}

bool isOdd(float magnitude) {
  return bitsOf(magnitude) & 1;
}

// Within an ulp or so of the nearest float: from the leading digits in a double.
float approximately(std::string_view digits, int exponent) {
  constexpr std::size_t kDoubleDigits = 17;
  double value = 0;
  std::size_t used = 0;
  for (; used < digits.size() && used < kDoubleDigits; ++used)
    value = value * 10 + (digits[used] - '0');
  for (int scale = exponent + static_cast<int>(digits.size() - used); scale != 0;) {
    if (scale > 0) {
      value *= 10;
      --scale;
    } else {
      value /= 10;
      ++scale;
    }
  }
  return value < FLT_MAX ? static_cast<float>(value) : FLT_MAX;
}

}  // namespace

DecimalDigits exactDigits(float magnitude) {
  const BinaryForm form = binaryForm(magnitude);
  Whole whole(form.significand);
  DecimalDigits exact;
  if (form.exponent >= 0) {
    whole.multiplyByPower(2, form.exponent);
  } else {
    // m × 2^-k = m × 5^k × 10^-k
    whole.multiplyByPower(5, -form.exponent);
    exact.exponent = form.exponent;
  }
  exact.digits = whole.digits();
  while (exact.digits.size() > 1 && exact.digits.back() == '0') {
    exact.digits.pop_back();
    ++exact.exponent;
  }
  if (exact.digits == "0") exact.exponent = 0;
  return exact;
}

float nearestFloat(std::string_view digits, int exponent) {
  const Whole value = Whole::fromDigits(digits);
  if (value.isZero()) return 0;
  float nearest = approximately(digits, exponent);
  // A tie goes to the float whose last significand bit is 0.
  while (nearest < FLT_MAX) {
    const int above = compareWithHalfwayAbove(value, exponent, nearest);
    if (above < 0 || (above == 0 && !isOdd(nearest))) break;
    nearest = stepped(nearest, 1);
  }
  while (nearest > 0) {
    const float lower = stepped(nearest, -1);
    const int above = compareWithHalfwayAbove(value, exponent, lower);
    if (above > 0 || (above == 0 && !isOdd(nearest))) break;
    nearest = lower;
  }
  return nearest;
}

}  // namespace tesselor

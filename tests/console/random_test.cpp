// The random generator bit for bit, the scaling to whole numbers, and the
// clock value that seeds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "console/timing.h"

namespace tesselor {
namespace {

constexpr float kStateRange = 16777216.0f;
constexpr float kLargestRandom = 16777215.0f / kStateRange;

TEST(RandomSourceTest, StartsFromTheFixedStateAndAdvancesIt) {
  RandomSource random;
  EXPECT_EQ(random.state(), 0x050000u);
  EXPECT_EQ(random.nextRandom(), 11837123.0f / kStateRange);
  EXPECT_EQ(random.state(), 11837123u);
}

TEST(RandomSourceTest, SeedZeroThenFollowsTheRecurrence) {
  // Products far beyond 32 bits: the recurrence must be taken modulo 2^24 exactly.
  RandomSource random;
  random.seed(0.0f);
  EXPECT_EQ(random.state(), 0u);
  for (std::uint32_t expected : {12820163u, 6000250u, 1792853u, 11870404u}) {
    const float r = random.nextRandom();
    EXPECT_EQ(random.state(), expected);
    EXPECT_EQ(r, static_cast<float>(expected) / kStateRange);
    EXPECT_EQ(r * kStateRange, static_cast<float>(expected));  // the division is exact
  }
}

TEST(RandomSourceTest, SeedTakesTheTopWordsOfTheDouble) {
  // Expected states worked out by hand from the IEEE-754 double of each value:
  // bits 8-23 become (bits 32-47) XOR (bits 48-63).
  struct Case {
    float value;
    std::uint32_t state;
  };
  const Case cases[] = {
      {1.0f, 0x3FF000},   // 3FF0 0000 ...: only the top word is set
      {-2.5f, 0xC00400},  // the sign bit lands in bit 23
      {0.3f, 0x0CE000},   // mantissa bits from the float reach the second word
      {43200.05f, 0x58E400}, {86399.99f, 0x570A00}, {12345.67f, 0x5C1D00},
  };
  for (const Case& c : cases) {
    RandomSource random;
    random.seed(c.value);
    EXPECT_EQ(random.state(), c.state) << "seed " << c.value;
  }
}

TEST(RandomSourceTest, SeedKeepsTheLowByteOfTheState) {
  RandomSource random;
  random.nextRandom();  // state 0xB49EC3
  random.seed(1.0f);
  EXPECT_EQ(random.state(), 0x3FF0C3u);
}

TEST(RandomWholeTest, StaysWithinOneToMAtTheEnds) {
  struct Case {
    float r;
    int m;
    int expected;
  };
  // In float, the largest r times 15 rounds up to 15 exactly and would give 16.
  const Case cases[] = {
      {0.0f, 15, 1}, {kLargestRandom, 15, 15}, {0.0f, 6, 1}, {kLargestRandom, 6, 6},
      {0.5f, 6, 4},  {1.0f / 6.0f, 6, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(randomWhole(c.r, c.m), c.expected) << "r " << c.r << " m " << c.m;
  }
}

TEST(ClockValueTest, RoundsTheExactTimeOnce) {
  struct Case {
    int hours, minutes, seconds, hundredths;
    float expected;
  };
  // The literals are the compiler's correctly rounded floats; 7.53 is one that
  // adding a float 0.53 to a float 7 gets wrong.
  const Case cases[] = {
      {0, 0, 0, 0, 0.0f},          {12, 0, 0, 5, 43200.05f}, {23, 59, 59, 99, 86399.99f},
      {1, 2, 3, 4, 3723.04f},      {0, 0, 7, 53, 7.53f},     {0, 0, 7, 72, 7.72f},
      {18, 30, 15, 37, 66615.37f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(secondsFromTimeOfDay(c.hours, c.minutes, c.seconds, c.hundredths), c.expected)
        << c.hours << ":" << c.minutes << ":" << c.seconds << "." << c.hundredths;
  }
}

// Sets TZ for one test and puts the old value back.
class FixedZone {
 public:
  explicit FixedZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~FixedZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(ClockValueTest, FollowsTheLocalTimeOfDay) {
  struct Case {
    const char* zone;
    long offsetSeconds;  // east of UTC
  };
  const Case cases[] = {{"UTC0", 0}, {"XYZ-5:30", 5 * 3600 + 30 * 60}};
  for (const Case& c : cases) {
    FixedZone zone(c.zone);
    const long expected = (std::time(nullptr) + c.offsetSeconds) % 86400;
    const float value = secondsSinceMidnight();
    EXPECT_GE(value, 0.0f);
    EXPECT_LT(value, 86400.0f);
    double apart = std::abs(value - static_cast<double>(expected));
    apart = std::min(apart, 86400 - apart);  // the test may straddle midnight
    EXPECT_LT(apart, 2.0) << c.zone << ": " << value << " vs " << expected;
  }
}

}  // namespace
}  // namespace tesselor

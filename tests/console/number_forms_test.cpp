// Tests for the number forms: the plain form's notation and rounding rules, and
// the formatted form's field, rounding and overflow mark.
#include "console/number_forms.h"

#include <gtest/gtest.h>

namespace tesselor {
namespace {

// The whole-number literals compile inside braces only because a float holds each of them exactly,
// as it does 16777216 (2^24). A new value that a float must round needs a float literal instead,
// as with 123456789.0f below.
struct PlainCase {
  float value;
  const char* written;
};

class PlainNumberFormTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainNumberFormTest, WritesSignDigitsAndTrailingBlank) {
  EXPECT_EQ(plainNumberForm(GetParam().value), GetParam().written) << GetParam().value;
}

// A value that is not negative gets a blank where the minus sign would stand, so 5 gives three
// characters, the same as -12 without its second digit.
INSTANTIATE_TEST_SUITE_P(ScreenExamples, PlainNumberFormTest,
                         ::testing::Values(PlainCase{5, " 5 "}, PlainCase{0, " 0 "},
                                           PlainCase{-12, "-12 "}, PlainCase{120, " 120 "},
                                           PlainCase{0.5f, " .5 "},
                                           PlainCase{0.00000001f, " 1E-08 "}));

// A fraction stays fixed while seven places after the point can hold its digits: .1234567 needs
// seven and stays, while 0.01234567 and 0.00000015 need eight and take an exponent. Trailing zeros
// are dropped, so 10000000 is 1E+07, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    NotationRules, PlainNumberFormTest,
    ::testing::Values(
        // Seven digits stay fixed; an eighth forces scientific notation.
        PlainCase{1234567, " 1234567 "}, PlainCase{12345678, " 1.234568E+07 "},
        PlainCase{16777216, " 1.677722E+07 "}, PlainCase{10000000, " 1E+07 "},
        PlainCase{9999999, " 9999999 "}, PlainCase{1e20f, " 1E+20 "},
        PlainCase{-1.5e10f, "-1.5E+10 "}, PlainCase{3.4028235e38f, " 3.402823E+38 "},
        // Fractions: no "0" before the point, down to 10^-7 of a single digit.
        PlainCase{0.1f, " .1 "}, PlainCase{0.3f, " .3 "}, PlainCase{-0.25f, "-.25 "},
        PlainCase{1.5f, " 1.5 "}, PlainCase{0.05f, " .05 "}, PlainCase{0.0000001f, " .0000001 "},
        PlainCase{0.1234567f, " .1234567 "}, PlainCase{0.01234567f, " 1.234567E-02 "},
        PlainCase{0.00000015f, " 1.5E-07 "}, PlainCase{1.4e-45f, " 1.401298E-45 "},
        // Rounding works on the float's exact value: 1.0000005f is 1.00000047...,
        // 1.0000006f is 1.00000059...; 0.00001f is 0.0000099999997..., whose
        // carry runs through all seven digits.
        PlainCase{1.0000005f, " 1 "}, PlainCase{1.0000006f, " 1.000001 "},
        PlainCase{123.4567891f, " 123.4568 "}, PlainCase{0.00001f, " .00001 "},
        PlainCase{0.99999994f, " .9999999 "}, PlainCase{-0.0f, " 0 "}));

// The number of # signs in the format is the field's width, and the minus sign takes up one of
// those columns.
struct FormattedCase {
  const char* format;
  float value;
  const char* written;
};

class FormattedNumberFormTest : public ::testing::TestWithParam<FormattedCase> {};

TEST_P(FormattedNumberFormTest, RightAlignsInTheField) {
  const FormattedCase& c = GetParam();
  EXPECT_EQ(formattedNumberForm(c.format, c.value), c.written) << c.format << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    ScreenExamples, FormattedNumberFormTest,
    ::testing::Values(FormattedCase{"###", 25, " 25"}, FormattedCase{"###", 100, "100"},
                      FormattedCase{"###", 0, "  0"}, FormattedCase{"###", -5, " -5"},
                      FormattedCase{"###", 2.5f, "  3"}, FormattedCase{"###", 1000, "%1000"},
                      FormattedCase{"####", 9999, "9999"}, FormattedCase{"####", 7, "   7"}));

// Halves round away from zero, so -2.5 gives -3, and -0.4 becomes 0 without a sign. The overflow
// check comes after rounding: 999.5 turns into 1000, which three columns cannot hold. An
// overflowing number keeps all its digits and never takes an exponent; 123456789.0f ends in 792
// because floats of that size lie 8 apart.
INSTANTIATE_TEST_SUITE_P(
    RoundingAndOverflow, FormattedNumberFormTest,
    ::testing::Values(FormattedCase{"###", -2.5f, " -3"}, FormattedCase{"###", 0.4f, "  0"},
                      FormattedCase{"###", -0.4f, "  0"}, FormattedCase{"###", 999.5f, "%1000"},
                      FormattedCase{"###", -100, "%-100"}, FormattedCase{"####", -999, "-999"},
                      FormattedCase{"####", 12345, "%12345"},
                      FormattedCase{"###", 1234567, "%1234567"},
                      FormattedCase{"###", 123456789.0f, "%123456792"}));

}  // namespace
}  // namespace tesselor

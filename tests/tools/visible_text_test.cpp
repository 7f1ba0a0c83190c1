// What the checker prints of a file's bytes: nothing a terminal acts on.
#include "tools/quilts/visible_text.h"

#include <gtest/gtest.h>

namespace tesselor::testing {
namespace {

// Runs visibleText over a table of byte strings and compares each result with the expected text:
// well-formed printable characters come back unchanged, while controls and malformed bytes become
// one hex escape per byte.
TEST(VisibleText, EscapesControlsAndBrokenUtf8AndKeepsPrintableText) {
  const struct {
    const char* name;
    // A std::string can carry a NUL inside: the explicit length 4 keeps the two bytes from the NUL
    // on.
    std::string text;
    // Doubled backslashes stand for literal ones, so an escaped byte is four characters here.
    std::string shown;
  } cases[] = {
      {"plain text", "TESLR.DAT 12", "TESLR.DAT 12"},
      {"a title sequence", "\x1b]2;owned\x07", "\\x1b]2;owned\\x07"},
      {"DEL, NUL and CR", std::string("a\x7f\0\r", 4), "a\\x7f\\x00\\x0d"},
      {"accented letters and a 4-byte character", "\xc3\xa9t\xc3\xa9 \xf0\x9f\xa7\xb5",
       "\xc3\xa9t\xc3\xa9 \xf0\x9f\xa7\xb5"},
      {"CSI as a C1 control in UTF-8",
       "\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
      {"the first character after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
      {"a lone 8-bit CSI",
       "\x9b"
       "2J",
       "\\x9b2J"},
      {"a character cut short at the end", "ab\xe2\x82", "ab\\xe2\\x82"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
  };
  for (const auto& test : cases) EXPECT_EQ(visibleText(test.text), test.shown) << test.name;
}

}  // namespace
}  // namespace tesselor::testing

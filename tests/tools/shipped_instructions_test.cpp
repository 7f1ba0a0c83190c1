// TESLR.DOC as it ships: a text file of the game's kind, CR LF at every line
// end, plain printable ASCII that any terminal or DOS-era viewer shows as it
// is, no line wider than an 80-column screen can show without wrapping.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tesselor::testing {
namespace {

TEST(ShippedInstructions, AreCrLfLinesOfPrintableAsciiThatFitEightyColumns) {
  std::ifstream file(TESSELOR_INSTRUCTIONS, std::ios::binary);
  ASSERT_TRUE(file) << TESSELOR_INSTRUCTIONS;
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(text.empty());
  ASSERT_TRUE(text.ends_with("\r\n")) << "the last line has no CR LF";
  int line = 1;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start), ++line) {
    ASSERT_TRUE(end > start && text[end - 1] == '\r') << "line " << line << " ends in LF alone";
    const std::string content = text.substr(start, end - 1 - start);
    EXPECT_LE(content.size(), 79u) << "line " << line << " is wider than the screen";
    for (const char c : content) {
      EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << line << " holds byte " << int(c);
    }
  }
  EXPECT_EQ(start, text.size()) << "text after the last line end";
}

}  // namespace
}  // namespace tesselor::testing

// The studio's answers to the page, natively: the shipped file written back
// byte for byte, a name that would break out of its JSON quotes kept inside
// them, and links and lines refused in sentences.
#include "studio/studio_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "studio/json_text.h"

namespace tesselor::studio {
namespace {

std::string shippedFile() {
  std::ifstream in(TESSELOR_BUILT_QUILT_DATA, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string firstLine() {
  const std::string file = shippedFile();
  return file.substr(0, file.find("\r\n"));
}

TEST(StudioAnswers, WritesAndReadsTheDataFileAsTheGameDoes) {
  const std::string file = shippedFile();
  std::string lines = file;  // the page hands its lines over with LF ends
  for (auto at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at))
    lines.erase(at, 1);
  EXPECT_EQ(dataFileAnswer(lines), "{\"file\":" + jsonString(file) + ",\"problems\":[]}");

  const std::string imported = importAnswer(file);
  EXPECT_TRUE(imported.starts_with("{\"findings\":[],\"quilts\":[{\"points\":")) << imported;
  EXPECT_EQ(std::count(imported.begin(), imported.end(), '{'), 51);

  // Fewer than 50 quilts: the checker's own sentence, and no file.
  EXPECT_EQ(dataFileAnswer(firstLine()),
            "{\"file\":\"\",\"problems\":[\"the file holds 1 quilt line, the game needs 50: it "
            "ends when it tries to read quilt 2\"]}");
  // A line that is no quilt is named by its place.
  EXPECT_TRUE(dataFileAnswer(firstLine() + "\n1 2 3").find("\"quilt 2: the line holds 3 numbers") !=
              std::string::npos);
}

TEST(StudioAnswers, KeepsNamesInsideTheirQuotes) {
  const std::string packed = shareAnswer(firstLine(), "say \"hi\" \\ \u00e9");
  ASSERT_TRUE(packed.starts_with("{\"packed\":\"")) << packed;
  const std::string link = "#q=" + packed.substr(11, packed.size() - 13);
  const std::string opened = linkAnswer("https://example.org/" + link);
  EXPECT_TRUE(opened.ends_with(",\"name\":\"say \\\"hi\\\" \\\\ \u00e9\"}")) << opened;
  EXPECT_TRUE(opened.starts_with("{\"points\":")) << opened;

  EXPECT_EQ(jsonString("a\nb\x01"), "\"a\\u000ab\\u0001\"");
  EXPECT_EQ(shareAnswer(firstLine(), "tab\there"),
            "{\"refusal\":\"the name holds a control character, which a quilt's name may not\"}");
  EXPECT_EQ(shareAnswer("1 2 3", ""),
            "{\"refusal\":\"this quilt cannot be shared yet: the game cannot play it from every "
            "mix\"}");
  EXPECT_EQ(linkAnswer("#q=AAAA"), "{\"refusal\":\"this link is damaged: part of it is missing\"}");
}

TEST(StudioAnswers, ReportsAQuiltInPlainSentences) {
  const std::string report = reportAnswer(firstLine());
  EXPECT_TRUE(
      report.starts_with("{\"playable\":true,\"problems\":[],\"measures\":[\"the game can "
                         "play this quilt from every mix\","))
      << report;
  std::string grey(287, ' ');
  for (std::size_t at = 0; at < grey.size(); at += 2) grey[at] = '7';
  EXPECT_EQ(
      reportAnswer("1000 " + grey),
      "{\"playable\":false,\"problems\":[\"points 1000 are outside 0-999\"],\"measures\":[]}");
}

}  // namespace
}  // namespace tesselor::studio

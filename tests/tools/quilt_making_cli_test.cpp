// tesselor-quilts' link and picture modes as a player runs them: a shipped line
// goes to a link and comes back the same, a refused link prints no line, and a
// picture prints its quilt.
#include <gtest/gtest.h>

#include "tests/support/command_line_checks.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tool_support.h"
#include "tools/quilts/quilt_link.h"

namespace tesselor::testing {
namespace {

// The arguments are shell text, so callers must quote whatever the shell would split or expand.
ProgramAnswer runQuilts(const std::string& arguments) {
  return runCommand(std::string(TESSELOR_CHECKER_PATH) + " " + arguments);
}

std::string shippedLine(int number) {
  const std::string file = readWholeFile(TESSELOR_BUILT_QUILT_DATA);
  std::size_t start = 0;
  for (int line = 1; line < number; ++line) start = file.find("\r\n", start) + 2;
  return file.substr(start, file.find("\r\n", start) + 2 - start);  // with its CR LF
}

// Inside single quotes the shell leaves spaces and # alone. The text itself must hold no single
// quote, which would end the quoting early.
std::string inQuotes(const std::string& text) {
  return "'" + text + "'";
}

TEST(QuiltLinkProgram, SharesALineAndReadsItBack) {
  const std::string line = shippedLine(7);
  const std::string bare = line.substr(0, line.size() - 2);
  ProgramAnswer shared = runQuilts("--share " + inQuotes(bare) + " --name 'Churn dash'");
  // The steps below cut pieces out of the printed link, so there is no point in going on without
  // one.
  ASSERT_EQ(shared.status, 0) << shared.err;
  EXPECT_TRUE(shared.out.starts_with("index.html#q=")) << shared.out;
  // The ten-byte name makes 86 packed bytes, or 115 characters. With "index.html#q=" and the line
  // end that is 13 + 115 + 1 = 129.
  EXPECT_LT(shared.out.size(), 140u);
  // Drops the line end, which is not part of the link.
  const std::string link = shared.out.substr(0, shared.out.size() - 1);

  ProgramAnswer back = runQuilts("--link " + inQuotes(link));
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, line) << "the line as the data file holds it, CR LF and all";
  // The name goes to the error stream, so standard output holds the data line alone and can be
  // sent straight into a file.
  EXPECT_EQ(back.err, "tesselor-quilts: the quilt's name: Churn dash\n");

  // The line from standard input, and the page's own address before the fragment.
  ProgramAnswer piped =
      runCommand("printf '%s\\r\\n' " + inQuotes(bare) + " | " + TESSELOR_CHECKER_PATH +
                 " --share - --base https://example.org/tesselor/ --name 'Churn dash'");
  EXPECT_EQ(piped.status, 0) << piped.err;
  // Skips the ten characters of "index.html". From the # on, both outputs must be equal, which
  // also shows that the CR LF piped in does not get into the link.
  EXPECT_EQ(piped.out, "https://example.org/tesselor/" + shared.out.substr(10));
}

TEST(QuiltLinkProgram, RefusesWhatItCannotShareOrOpen) {
  const std::string bare = shippedLine(1).substr(0, shippedLine(1).size() - 2);
  std::string badLine = bare;
  // Replaces the space after the points and one digit: "40 9 9" would become "40 16 9". The points
  // are number 1 of the line, so the error speaks of number 2.
  badLine.replace(badLine.find(' ', 0), 2, " 16");  // the first colour
  struct Case {
    std::string arguments;
    int status;
    std::string errorStart;
  };
  // Status 1 means that the link or the line was refused, status 2 that the value of --name or
  // --base was. The shell's printf makes the escape character, so the program gets the real byte.
  const std::vector<Case> cases = {
      {"--link 'index.html#q=AAAA'", 1, "tesselor-quilts: this link is damaged"},
      {"--link 'https://example.org/'", 1, "tesselor-quilts: this link holds no quilt"},
      {"--link '#q=" + std::string(5000, 'A') + "'", 1, "tesselor-quilts: this link is too long"},
      {"--share " + inQuotes(badLine), 1, "tesselor-quilts: number 2: colour 16"},
      {"--share '1 2 3'", 1, "tesselor-quilts: the line holds 3 numbers"},
      {"--share " + inQuotes(bare) + " --name \"$(printf 'a\\033b')\"", 2,
       "tesselor-quilts: the name holds a control character"},
      {"--share " + inQuotes(bare) + " --base 'https://x/#y'", 2, "tesselor-quilts: the --base"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.arguments.substr(0, 80));
    ProgramAnswer answer = runQuilts(test.arguments);
    EXPECT_EQ(answer.status, test.status);
    EXPECT_EQ(answer.out, "") << "never half a quilt";
    EXPECT_TRUE(answer.err.starts_with(test.errorStart)) << answer.err;
  }
  // A whole link whose quilt some mixes cannot finish: refused in the checker's words.
  ProgramAnswer unfinishable =
      runQuilts("--link " + inQuotes(shareLink("", {{10, distinctPatches()}, ""})));
  // shareLink packs this quilt without asking whether it can be played, so the refusal has to come
  // from the program after it has read the link. All 36 patches differ, a case in which
  // unsafeSpare names a position.
  EXPECT_EQ(unfinishable.status, 1);
  EXPECT_EQ(unfinishable.out, "");
  EXPECT_TRUE(
      unfinishable.err.starts_with("tesselor-quilts: some mixes of this quilt cannot be finished"))
      << unfinishable.err;
}

TEST(QuiltLinkProgram, RefusesOptionsThatDoNotGoTogether) {
  const std::string picture = inQuotes(TESSELOR_TEST_PICTURES "/quilt_fixture.png");
  const std::string oneAtATime = "one of FILE, --share, --link and --from-picture at a time";
  struct Case {
    std::string arguments, problem;
  };
  // Values such as 'a' and '1' are neither a link nor a data line, yet the complaint is about the
  // options: their combination is settled before any value is read.
  for (const Case& test : std::vector<Case>{
           {"--share", "option '--share' needs a value"},
           {"--link a --name", "option '--name' needs a value"},
           {"--name x TESLR.DAT", "option '--name' goes only with --share"},
           {"--points 5 --share '1'", "option '--points' goes only with --from-picture"},
           {"--from-picture " + picture + " --base x", "option '--base' goes only with --share"},
           {"--share '1' --name a --name b", "option '--name' given twice"},
           {"--link a --link b", oneAtATime},
           {"TESLR.DAT --link a", oneAtATime},
           {"--link a TESLR.DAT", oneAtATime},
           {"--link a --bogus", "unknown option '--bogus'"}}) {
    SCOPED_TRACE(test.arguments);
    ProgramAnswer answer = runQuilts(test.arguments);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    // Compares the first line with its line end. Without one, npos + 1 is 0, the piece is empty
    // and the check fails.
    EXPECT_EQ(answer.err.substr(0, answer.err.find('\n') + 1),
              "tesselor-quilts: " + test.problem + "\n");
    EXPECT_NE(answer.err.find("\nUsage: tesselor-quilts [FILE | -]\n"), std::string::npos);
  }
}

TEST(PictureProgram, PrintsThePicturesQuiltAsADataFileLine) {
  const std::string picture = inQuotes(TESSELOR_TEST_PICTURES "/quilt_fixture.png");
  // The quarters meet between cells 6 and 7, which is also where patches meet, so no patch mixes
  // two colours and there are four plain kinds.
  std::string expected = "40";  // 10 a kind of patch, 4 kinds
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      expected += row <= 6 ? (column <= 6 ? " 9" : " 7") : (column <= 6 ? " 15" : " 14");
  ProgramAnswer made = runQuilts("--from-picture " + picture);
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, expected + "\r\n");
  EXPECT_NE(made.err.find("tesselor-quilts: 4 kinds of patch: an easy quilt\n"), std::string::npos)
      << made.err;

  ProgramAnswer pointed = runQuilts("--from-picture " + picture + " --points 999");
  // The given points take the place of the 40 worked out from the kinds. Dropping those two
  // characters leaves the colours, which must not change.
  EXPECT_EQ(pointed.out, "999" + expected.substr(2) + "\r\n");

  const TempDir folder("tesselor-picture-cli");
  // The name says PNG and the content starts like a GIF: the content has to decide.
  writeWholeFile(folder.path() / "not-a-picture.png", "GIF89a");
  struct Case {
    // Only the end is compared, because the message may begin with a path that depends on the
    // temporary folder.
    std::string arguments, errorEnd;
  };
  // 1000 is one past the limit, and "5x" must not pass as 5. The folder itself gives "cannot read"
  // where the missing file gives "cannot open", so the two failures stay apart.
  for (const Case& test :
       {Case{"--from-picture " + picture + " --points 1000",
             "--points takes a whole number 0-999\n"},
        Case{"--from-picture " + picture + " --points 5x", "--points takes a whole number 0-999\n"},
        Case{"--from-picture " + inQuotes((folder.path() / "not-a-picture.png").string()),
             ": the file is not a PNG, JPEG or WebP picture\n"},
        Case{"--from-picture " + inQuotes((folder.path() / "missing.png").string()),
             ": cannot open the picture\n"},
        Case{"--from-picture " + inQuotes(folder.path().string()),
             ": cannot read the picture\n"}}) {
    SCOPED_TRACE(test.arguments);
    ProgramAnswer answer = runQuilts(test.arguments);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_TRUE(answer.err.ends_with(test.errorEnd)) << answer.err;
  }
}

}  // namespace
}  // namespace tesselor::testing

// tesselor-quilts as a player runs it: which file it checks, what it prints on
// which stream, its exit status, and the files it must refuse without hanging,
// filling its memory or passing a file's control characters to the terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/support/command_line_checks.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tool_support.h"

namespace tesselor::testing {
namespace {

namespace fs = std::filesystem;

// The single quotes keep blanks and the shell's special characters in a path from being acted on.
// The path must not hold a single quote itself, as that would end the quoting early.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// `shell` goes before the checker (environment, a cd); `arguments` after it.
ProgramAnswer runChecker(const std::string& arguments, const std::string& shell = "") {
  // The three parts become one line of shell text, so a caller can put a redirection or a wildcard
  // into the arguments and a cd, a variable or another command in front.
  return runCommand(shell + " " + TESSELOR_CHECKER_PATH + " " + arguments);
}

std::string shippedFile() {
  return readWholeFile(TESSELOR_BUILT_QUILT_DATA);
}

TEST(CheckerProgram, AnswersTheStandardOptionsAndRefusesOthers) {
  std::vector<CommandLineCase> cases = standardCommandLineCases();
  // The last of these cases puts the bad option after --help: the refusal must win, although an
  // option that asks for an answer came first.
  cases.insert(cases.end(), {{"-x TESLR.DAT", 2, false, "unknown option '-x'"},
                             {"one.dat two.dat", 2, false, "unexpected argument 'two.dat'"},
                             {"--help --bogus", 2, false, "unknown option '--bogus'"}});
  for (const CommandLineCase& test : cases) {
    SCOPED_TRACE(test.arguments);
    expectUsageAnswer(runChecker(test.arguments), test, "tesselor-quilts",
                      "Usage: tesselor-quilts [FILE | -]\n");
  }
  expectVersionAnswer(runChecker("--version"));
  // A good file's report is an answer too.
  expectLostAnswersFail(TESSELOR_CHECKER_PATH,
                        {"--help", "--version", quoted(TESSELOR_BUILT_QUILT_DATA)});
}

TEST(CheckerProgram, WithoutAFileChecksTheGameFoldersQuilts) {
  // The game matches names in any case, and so does the checker.
  const TempDir dataHomeFolder("tesselor-tools-checker-xdg");
  const fs::path& dataHome = dataHomeFolder.path();
  fs::create_directories(dataHome / "tesselor");
  // The file is stored under a lower-case name here and an upper-case one below; both must be
  // found, and the report must show the name as it is on the disk.
  writeWholeFile(dataHome / "tesselor/teslr.dat", shippedFile());
  const ProgramAnswer run = runChecker("", "cd / && XDG_DATA_HOME=" + quoted(dataHome));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            (dataHome / "tesselor/teslr.dat").string() + ": good, 50 quilts the game can play\n");

  // A relative XDG_DATA_HOME is not valid: the folder under HOME counts.
  const TempDir homeFolder("tesselor-tools-checker-home");
  const fs::path& home = homeFolder.path();
  fs::create_directories(home / ".local/share/tesselor");
  // This file is broken on purpose, a single number where a quilt line should be. The path at the
  // start of the complaint then proves which folder the checker chose.
  writeWholeFile(home / ".local/share/tesselor/TESLR.DAT", "30\r\n");
  const ProgramAnswer fromHome = runChecker("", "XDG_DATA_HOME=relative HOME=" + quoted(home));
  EXPECT_EQ(fromHome.status, 1);
  EXPECT_TRUE(fromHome.err.starts_with((home / ".local/share/tesselor/TESLR.DAT:1: ").string()))
      << fromHome.err;
}

TEST(CheckerProgram, ReportsProblemsOnStandardErrorInTheFormEditorsRead) {
  const TempDir dirFolder("tesselor-tools-check-bad");
  const fs::path& dir = dirFolder.path();
  std::string content = shippedFile();
  const std::size_t line2 = content.find("\r\n") + 2;
  content.replace(line2, content.find(' ', line2) - line2, "1000");
  writeWholeFile(dir / "BAD.DAT", content);
  // Running inside the folder lets the file be named without its path, so the expected text below
  // can be written out in full.
  const ProgramAnswer run = runChecker("BAD.DAT", "cd " + quoted(dir) + " &&");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "BAD.DAT:2:1: points 1000 are outside 0-999\n"
            "BAD.DAT: 1 problem(s); the game cannot play this file as it is\n");

  // With - as the file the content comes from standard input, and <stdin> stands in the report
  // where the file's name would be.
  const ProgramAnswer fromInput = runChecker("- < " + quoted(dir / "BAD.DAT"));
  EXPECT_EQ(fromInput.status, 1);
  EXPECT_TRUE(fromInput.err.starts_with("<stdin>:2:1: points 1000")) << fromInput.err;
  const ProgramAnswer good = runChecker(std::string("- < ") + TESSELOR_BUILT_QUILT_DATA);
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(good.out, "<stdin>: good, 50 quilts the game can play\n");
}

TEST(CheckerProgram, NeverPassesControlCharactersToTheTerminal) {
  // The title sequence in a number, and in the file's own name.
  const TempDir dirFolder("tesselor-tools-check-escape");
  const fs::path& dir = dirFolder.path();
  const std::string name = "quilts\x1b]2;owned\x07.dat";
  std::string content = shippedFile();
  content.replace(content.find(' '), 1, " \x1b]2;owned\x07 ");
  writeWholeFile(dir / name, content);
  // The wildcard lets the shell supply the real name with its control characters, so the command
  // text need not contain them.
  const ProgramAnswer run = runChecker("quilts*", "cd " + quoted(dir) + " &&");
  EXPECT_EQ(run.status, 1);
  // The 2 after the line number counts numbers, not characters: the sequence is the second number,
  // though it cannot start before the third character.
  EXPECT_NE(run.err.find("quilts\\x1b]2;owned\\x07.dat:1:2: '\\x1b]2;owned\\x07' is not a number"),
            std::string::npos)
      << run.err;
  // Where char is signed, bytes from 0x80 up are negative, and c >= 0 keeps them from being taken
  // for control characters. DEL, 0x7f, lies outside the low range and needs its own test.
  for (const std::string& text : {run.out, run.err})
    for (char c : text) EXPECT_FALSE((c >= 0 && c < 0x20 && c != '\n') || c == 0x7f) << int(c);
}

TEST(CheckerProgram, RefusesWhatIsNotAQuiltFileWithoutHangingOrFillingMemory) {
  const TempDir dirFolder("tesselor-tools-check-refuse");
  const fs::path& dir = dirFolder.path();
  // A sparse file: 100 MB that take no disk.
  std::ofstream(dir / "HUGE.DAT").close();
  fs::resize_file(dir / "HUGE.DAT", 100'000'000);
  // Nothing ever writes to this pipe, so a checker that simply opened it for reading would wait
  // forever.
  ASSERT_EQ(mkfifo((dir / "PIPE.DAT").c_str(), 0600), 0);
  const struct {
    std::string arguments;
    std::string reason;
  } cases[] = {
      {quoted(dir / "HUGE.DAT"), "larger than 1 MiB"},
      {"/dev/zero", "not a regular file"},
      {quoted(dir / "PIPE.DAT"), "not a regular file"},
      {quoted(dir), "not a regular file"},
      {quoted(dir / "NONE.DAT"), "cannot open: No such file or directory"},
      {"- < /dev/zero", "larger than 1 MiB"},
      {"-- --help", "cannot open: No such file or directory"},  // a file's name after --
  };
  // /dev/zero comes up twice for a reason: given by name it is refused for its type, but as
  // standard input it never ends, so only the size limit can stop the reading.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.arguments);
    const auto start = std::chrono::steady_clock::now();
    // timeout ends a checker that hangs after ten seconds with a status of its own, which fails
    // the check for 2. The five-second limit below also catches a run that finishes but is far too
    // slow.
    const ProgramAnswer run = runChecker(test.arguments, "timeout 10");
    // Status 2 means the file could not be checked at all; a file that was read and found faulty
    // gives 1, as in the tests above.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(": " + test.reason), std::string::npos) << run.err;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

}  // namespace
}  // namespace tesselor::testing

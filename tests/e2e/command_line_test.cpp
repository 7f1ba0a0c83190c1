// The game's command line, through the game itself and through the launcher:
// --help and --version answered on standard output, anything else refused by
// name with the usage on standard error and status 2, and the terminal left alone.
#include <gtest/gtest.h>

#include "tests/e2e/test_paths.h"
#include "tests/harness/terminal_session.h"
#include "tests/support/command_line_checks.h"

namespace tesselor::e2e {
namespace {

constexpr std::string_view kUsageStart = "Usage: tesselor [--help | --version]\n";

namespace checks = tesselor::testing;
using checks::CommandLineCase;

TEST(CommandLine, GameAndLauncherAnswerTheStandardOptionsAndRefuseTheRest) {
  std::vector<CommandLineCase> cases = checks::standardCommandLineCases();
  cases.insert(cases.end(), {{"quilts.dat", 2, false, "unexpected argument 'quilts.dat'"},
                             {"--help --bogus", 2, false, "unknown option '--bogus'"},
                             {"-", 2, false, "unexpected argument '-'"},
                             {"''", 2, false, "unexpected argument ''"}});
  for (const std::filesystem::path& program : {gameProgram(), launcherProgram()}) {
    const std::string command = "'" + program.string() + "' ";
    for (const CommandLineCase& test : cases) {
      SCOPED_TRACE(program.filename().string() + " " + test.arguments);
      checks::expectUsageAnswer(checks::runCommand(command + test.arguments), test, "tesselor",
                                kUsageStart);
    }
    checks::expectVersionAnswer(checks::runCommand(command + "--version"));
    checks::expectLostAnswersFail(command, {"--help", "--version"});
  }
}

// On a terminal, a refused argument writes the usage and not one byte more: no
// alternate screen, no colours, no cursor switched off.
TEST(CommandLine, ARefusedArgumentLeavesTheTerminalAlone) {
  SessionOptions options = gameOptions();
  options.arguments = {"--bogus"};
  TerminalSession session(options);
  const auto status = session.waitForExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, (ExitStatus{true, 2, 0}));
  EXPECT_TRUE(session.output().starts_with(
      "tesselor: unknown option '--bogus'\r\nUsage: tesselor [--help | --version]\r\n"))
      << session.output();
  EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
  EXPECT_FALSE(session.terminal().altScreen());
  EXPECT_TRUE(session.terminal().cursorVisible());
}

}  // namespace
}  // namespace tesselor::e2e

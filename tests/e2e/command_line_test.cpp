// The game's command line, through the game itself and through the launcher:
// --help and --version answered on standard output, anything else refused with
// the usage on standard error and status 2, and the terminal left alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "temp_dir.h"
#include "terminal_session.h"
#include "test_paths.h"

namespace tesselor::e2e {
namespace {

constexpr std::string_view kUsageStart = "Usage: tesselor [--help | --version]\n";

struct Answer {
  int status = -1;
  std::string out;
  std::string err;
};

Answer run(const std::filesystem::path& program, const std::string& arguments) {
  const TempDir streams("tesselor-cli");
  const std::string command = "'" + program.string() + "' " + arguments + " >'" +
                              (streams.path() / "out").string() + "' 2>'" +
                              (streams.path() / "err").string() + "' </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, streams.read("out").value_or(""),
          streams.read("err").value_or("")};
}

TEST(CommandLine, GameAndLauncherAnswerTheStandardOptionsAndRefuseTheRest) {
  const struct {
    const char* arguments;
    int status;
    bool usageOnOut;
    bool usageOnErr;
  } cases[] = {
      {"--help", 0, true, false},         {"-h", 0, true, false},
      {"--bogus", 2, false, true},        {"quilts.dat", 2, false, true},
      {"--help --bogus", 2, false, true}, {"''", 2, false, true},
  };
  for (const std::filesystem::path& program : {gameProgram(), launcherProgram()}) {
    for (const auto& test : cases) {
      SCOPED_TRACE(program.filename().string() + " " + test.arguments);
      const Answer answer = run(program, test.arguments);
      EXPECT_EQ(answer.status, test.status);
      EXPECT_EQ(answer.out.starts_with(kUsageStart), test.usageOnOut) << answer.out;
      EXPECT_EQ(answer.err.starts_with(kUsageStart), test.usageOnErr) << answer.err;
      EXPECT_EQ(answer.out.empty(), !test.usageOnOut) << answer.out;
      EXPECT_EQ(answer.err.empty(), !test.usageOnErr) << answer.err;
    }
    const Answer version = run(program, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tesselor 1.0\n");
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
  EXPECT_TRUE(session.output().starts_with("Usage: tesselor [--help | --version]\r\n"))
      << session.output();
  EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
  EXPECT_FALSE(session.terminal().altScreen());
  EXPECT_TRUE(session.terminal().cursorVisible());
}

}  // namespace
}  // namespace tesselor::e2e

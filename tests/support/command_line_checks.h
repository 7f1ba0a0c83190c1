// Running a program of the game from a shell command line with its two output
// streams apart, and what every program must answer alike: --help and -h the
// usage on standard output, --version the version, anything it does not take
// the usage on standard error with status 2.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/release_entry.h"

namespace tesselor::testing {

struct ProgramAnswer {
  int status = -1;  // the exit status, -1 when killed
  std::string out;
  std::string err;
};

// `command` is a shell command line; its standard input is /dev/null unless it
// says otherwise.
inline ProgramAnswer runCommand(const std::string& command) {
  const auto base =
      std::filesystem::temp_directory_path() / ("tesselor-streams-" + std::to_string(::getpid()));
  const std::string out = base.string() + ".out";
  const std::string err = base.string() + ".err";
  const int status =
      std::system(("{ " + command + "; } </dev/null >'" + out + "' 2>'" + err + "'").c_str());
  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    return text.str();
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

struct CommandLineCase {
  std::string arguments;
  int status;
  bool usageOnOut;        // else on standard error
  std::string complaint;  // a refusal's first line after "program: ", else empty
};

// The cases every program answers alike; each test adds those of its own program.
inline std::vector<CommandLineCase> standardCommandLineCases() {
  return {{"--help", 0, true, ""},
          {"-h", 0, true, ""},
          {"--bogus", 2, false, "unknown option '--bogus'"}};
}

// A refusal names what was wrong before the usage: "program: complaint".
inline void expectUsageAnswer(const ProgramAnswer& answer, const CommandLineCase& test,
                              std::string_view program, std::string_view usageStart) {
  EXPECT_EQ(answer.status, test.status);
  const std::string& usage = test.usageOnOut ? answer.out : answer.err;
  const std::string& other = test.usageOnOut ? answer.err : answer.out;
  std::string start(usageStart);
  if (!test.complaint.empty()) start = std::string(program) + ": " + test.complaint + "\n" + start;
  EXPECT_TRUE(usage.starts_with(start)) << usage;
  EXPECT_EQ(other, "") << "the other stream stays empty";
}

inline void expectVersionAnswer(const ProgramAnswer& answer) {
  EXPECT_EQ(answer.status, 0);
  // The version is the changelog's newest entry, whichever program answers.
  EXPECT_EQ(answer.out, "tesselor " + newestRelease().version + "\n");
  EXPECT_EQ(answer.err, "");
}

// An answer that cannot be written (standard output on a full disk) must not
// pass for one given: the program fails and says why on standard error.
// `command` is the program, quoted, with any arguments that go before these.
inline void expectLostAnswersFail(const std::string& command,
                                  const std::vector<std::string>& answeredArguments) {
  for (const std::string& arguments : answeredArguments) {
    SCOPED_TRACE(arguments + " >/dev/full");
    const ProgramAnswer answer = runCommand(command + " " + arguments + " >/dev/full");
    EXPECT_NE(answer.status, 0);
    EXPECT_NE(answer.err, "");
  }
}

}  // namespace tesselor::testing

// tesselor-quilts: checks a quilt data file for everything that would make the
// game misread it or leave a quilt unfinishable. Without FILE it checks the
// TESLR.DAT the game plays, in the player's game folder; "-" reads standard
// input. Problems go to standard error in the FILE:LINE:NUMBER: form editors
// jump to. Exit status 0 only for a good file, 1 for a file with problems, 2
// when the file cannot be read, the command line is wrong or the answer cannot
// be written.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/command_line.h"
#include "tools/quilts/data_file_check.h"
#include "tools/quilts/data_file_layout.h"
#include "tools/quilts/game_folder.h"
#include "tools/quilts/quilt_file_input.h"
#include "tools/quilts/visible_text.h"

namespace {

constexpr int kExitProblems = 1;
constexpr int kExitUnread = 2;

constexpr std::string_view kProgram = "tesselor-quilts";
constexpr const char* kUsage =
    "Usage: tesselor-quilts [FILE | -]\n"
    "Checks a TESSELOR quilt file: FILE, standard input for -, or without FILE the\n"
    "TESLR.DAT in your game folder ($XDG_DATA_HOME/tesselor, by default\n"
    "~/.local/share/tesselor). Problems are shown as FILE:LINE:NUMBER: message.\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n";

// The file to check (none: the game folder's), unless the command line is
// answered at once.
struct Request {
  std::optional<int> exitStatus;
  std::optional<std::string> path;
};

// As the game does, one stray argument spoils the line, even after --help.
Request readCommandLine(std::span<char* const> arguments) {
  std::optional<std::string> path;
  std::optional<std::string_view> standardOption;
  bool optionsEnded = false;
  for (const std::string_view argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && tesselor::isStandardOption(argument)) {
      if (!standardOption) standardOption = argument;
    } else if ((!optionsEnded && argument.starts_with('-') && argument != "-") || path) {
      return {tesselor::refuseArgument(kProgram, argument, kUsage, std::cerr), std::nullopt};
    } else {
      path = std::string(argument);
    }
  }
  if (standardOption)
    return {tesselor::answerStandardOption(*standardOption, kUsage, std::cout), std::nullopt};
  return {std::nullopt, path};
}

std::optional<std::string> gameFolderQuiltFile() {
  auto folder = tesselor::gameFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!folder) return std::nullopt;
  return tesselor::gameFile(*folder, "TESLR.DAT").string();
}

int check(const std::string& path) {
  const std::string shownPath = path == "-" ? "<stdin>" : tesselor::visibleText(path);
  const tesselor::QuiltFileInput input = tesselor::readQuiltFile(path);
  if (!input.read) {
    std::cerr << shownPath << ": " << input.problem << "\n";
    return kExitUnread;
  }
  const auto findings = tesselor::checkDataFile(input.content);
  for (const auto& finding : findings)
    std::cerr << tesselor::findingForEditors(shownPath, finding) << "\n";
  const auto problems = std::count_if(findings.begin(), findings.end(), [](const auto& finding) {
    return finding.kind == tesselor::DataFileFinding::Kind::Problem;
  });
  if (problems > 0) {
    std::cerr << shownPath << ": " << problems
              << " problem(s); the game cannot play this file as it is\n";
    return kExitProblems;
  }
  std::cout << shownPath << ": good, " << tesselor::kQuiltCount << " quilts the game can play\n";
  return 0;
}

// An answer lost on the way (a full disk) must not pass for one given.
int withAnswerWritten(int status) {
  if (std::cout.flush()) return status;
  std::cerr << "tesselor-quilts: cannot write to standard output\n";
  return kExitUnread;
}

}  // namespace

int main(int argc, char** argv) {
  std::span<char* const> arguments;
  if (argc > 1) arguments = {argv + 1, static_cast<std::size_t>(argc - 1)};
  const Request request = readCommandLine(arguments);
  if (request.exitStatus) return withAnswerWritten(*request.exitStatus);
  std::optional<std::string> path = request.path ? request.path : gameFolderQuiltFile();
  if (!path) {
    std::cerr << "tesselor-quilts: no game folder (HOME is not set); name the file to check\n";
    return kExitUnread;
  }
  return withAnswerWritten(check(*path));
}

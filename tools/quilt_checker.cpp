// tesselor-quilts: checks a quilt data file for everything that would make the
// game misread it or leave a quilt unfinishable; it also turns a quilt line into
// a link to share and back, and makes a quilt from a picture. Without FILE it checks the
// TESLR.DAT the game plays, in the player's game folder; "-" reads standard
// input. Problems go to standard error in the FILE:LINE:NUMBER: form editors
// jump to. Exit status 0 only for a good file, 1 for a file with problems, 2
// when the file cannot be read, the command line is wrong or the answer cannot
// be written.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/command_line.h"
#include "tools/quilt_making.h"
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
    "       tesselor-quilts --share LINE [--name NAME] [--base ADDRESS]\n"
    "       tesselor-quilts --link LINK\n"
    "       tesselor-quilts --from-picture PICTURE [--points N]\n"
    "Checks a TESSELOR quilt file: FILE, standard input for -, or without FILE the\n"
    "TESLR.DAT in your game folder ($XDG_DATA_HOME/tesselor, by default\n"
    "~/.local/share/tesselor). Problems are shown as FILE:LINE:NUMBER: message.\n"
    "  --share LINE          print a link that holds the quilt of a data-file line\n"
    "                        (- reads the line from standard input)\n"
    "  --name NAME           the quilt's name, carried in the link\n"
    "  --base ADDRESS        the page's address the link starts with (default\n"
    "                        index.html, a link relative to the page's folder)\n"
    "  --link LINK           print the data-file line of a shared quilt link\n"
    "  --from-picture PICTURE  print a quilt made from a PNG, JPEG or WebP picture\n"
    "  --points N            the points of that quilt (default 10 a kind of patch)\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n";

enum class Mode { Check, Share, Link, FromPicture };

// What the command line asks for, unless it is answered at once.
struct Request {
  std::optional<int> exitStatus;
  Mode mode = Mode::Check;
  std::optional<std::string> subject;              // the FILE, LINE, LINK or PICTURE
  std::map<std::string_view, std::string> values;  // --name, --base, --points
};

bool takesValue(std::string_view option) {
  return option == "--share" || option == "--link" || option == "--from-picture" ||
         option == "--name" || option == "--base" || option == "--points";
}

std::optional<Mode> modeOf(std::string_view option) {
  if (option == "--share") return Mode::Share;
  if (option == "--link") return Mode::Link;
  if (option == "--from-picture") return Mode::FromPicture;
  return std::nullopt;
}

constexpr const char* kOneAtATime = "one of FILE, --share, --link and --from-picture at a time";

// Why an option does not go with the mode, if one does not.
std::optional<std::string> strayOption(const Request& request) {
  for (const auto& [option, value] : request.values) {
    if (option == "--points" && request.mode != Mode::FromPicture)
      return "option '--points' goes only with --from-picture";
    if (option != "--points" && request.mode != Mode::Share)
      return "option '" + std::string(option) + "' goes only with --share";
  }
  return std::nullopt;
}

// As the game does, one stray argument spoils the line, even after --help.
Request readCommandLine(std::span<char* const> arguments) {
  Request request;
  std::optional<std::string_view> standardOption;
  bool optionsEnded = false;
  bool modeChosen = false;
  auto answered = [](int status) {
    Request answer;
    answer.exitStatus = status;
    return answer;
  };
  auto refuse = [&](const std::string& what) {
    std::cerr << kProgram << ": " << what << "\n" << kUsage << std::flush;
    return answered(tesselor::kExitUsage);
  };
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && tesselor::isStandardOption(argument)) {
      if (!standardOption) standardOption = argument;
    } else if (!optionsEnded && takesValue(argument)) {
      if (at + 1 == arguments.size())
        return refuse("option '" + std::string(argument) + "' needs a value");
      std::string value = arguments[++at];
      if (auto mode = modeOf(argument)) {
        if (modeChosen || request.subject) return refuse(kOneAtATime);
        modeChosen = true;
        request.mode = *mode;
        request.subject = value;
      } else if (!request.values.emplace(argument, value).second) {
        return refuse("option '" + std::string(argument) + "' given twice");
      }
    } else if (!optionsEnded && argument.starts_with('-') && argument != "-") {
      return answered(tesselor::refuseArgument(kProgram, argument, kUsage, std::cerr));
    } else if (request.subject) {
      if (modeChosen) return refuse(kOneAtATime);
      return answered(tesselor::refuseArgument(kProgram, argument, kUsage, std::cerr));
    } else {
      request.subject = std::string(argument);
    }
  }
  if (auto stray = strayOption(request)) return refuse(*stray);
  if (standardOption)
    return answered(*tesselor::answerStandardOption(*standardOption, kUsage, std::cout));
  return request;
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

int run(const Request& request) {
  auto value = [&](std::string_view option, std::string fallback) {
    auto found = request.values.find(option);
    return found == request.values.end() ? fallback : found->second;
  };
  switch (request.mode) {
    case Mode::Share:
      return tesselor::shareLine(*request.subject, value("--name", ""),
                                 value("--base", tesselor::kDefaultLinkBase), std::cout, std::cerr);
    case Mode::Link:
      return tesselor::lineFromLink(*request.subject, std::cout, std::cerr);
    case Mode::FromPicture: {
      auto points = request.values.find("--points");
      return tesselor::lineFromPicture(
          *request.subject,
          points == request.values.end() ? std::nullopt : std::optional(points->second), std::cout,
          std::cerr);
    }
    case Mode::Check:
      break;
  }
  std::optional<std::string> path = request.subject ? request.subject : gameFolderQuiltFile();
  if (!path) {
    std::cerr << "tesselor-quilts: no game folder (HOME is not set); name the file to check\n";
    return kExitUnread;
  }
  return check(*path);
}

}  // namespace

int main(int argc, char** argv) {
  std::span<char* const> arguments;
  if (argc > 1) arguments = {argv + 1, static_cast<std::size_t>(argc - 1)};
  const Request request = readCommandLine(arguments);
  if (request.exitStatus) return withAnswerWritten(*request.exitStatus);
  return withAnswerWritten(run(request));
}

// Answering the standard options.
#include "console/command_line.h"

#include <algorithm>

namespace tesselor {
namespace {

bool asksForHelp(std::string_view argument) {
  return argument == "-h" || argument == "--help";
}

}  // namespace

bool isStandardOption(std::string_view argument) {
  return asksForHelp(argument) || argument == "--version";
}

std::string_view versionText() {
  // TESSELOR_VERSION must be a string literal, as the three pieces are joined at compile time; the
  // view therefore stays valid after the return.
  return "tesselor " TESSELOR_VERSION "\n";
}

std::optional<int> answerStandardOption(std::string_view argument, std::string_view usage,
                                        std::ostream& out) {
  if (!isStandardOption(argument)) return std::nullopt;
  out << (asksForHelp(argument) ? usage : versionText()) << std::flush;
  return 0;
}

int refuseArgument(std::string_view program, std::string_view argument, std::string_view usage,
                   std::ostream& err) {
  // A lone "-" or an empty argument counts as unexpected, not as an option. The size test comes
  // first because front() needs a non-empty view.
  const bool isOption = argument.size() > 1 && argument.front() == '-';
  err << program << (isOption ? ": unknown option '" : ": unexpected argument '") << argument
      << "'\n"
      << usage << std::flush;
  return kExitUsage;
}

std::optional<int> answerCommandLine(std::string_view program, std::span<char* const> arguments,
                                     std::string_view usage, std::ostream& out, std::ostream& err) {
  // The span must leave out the program's own name, which would be refused as a stray argument.
  if (arguments.empty()) return std::nullopt;
  // One stray argument spoils the line, even after --help: nothing is answered.
  const auto stray = std::find_if_not(arguments.begin(), arguments.end(), isStandardOption);
  if (stray != arguments.end()) return refuseArgument(program, *stray, usage, err);
  // Only standard options are left here, so this always yields 0. The first one wins: "--version
  // --help" prints just the version.
  return answerStandardOption(arguments.front(), usage, out);
}

}  // namespace tesselor

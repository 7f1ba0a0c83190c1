// The options every TESSELOR program answers alike: -h and --help print the
// program's usage, --version the game's version, and anything it does not take
// is refused, named, with the usage on standard error. None of them touches the
// terminal.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace tesselor {

// "tesselor 1.0", the version every program of the game reports.
std::string_view versionText();

inline constexpr int kExitUsage = 2;  // an argument the program does not take

// -h, --help or --version.
bool isStandardOption(std::string_view argument);

// When `argument` is -h, --help or --version: answers it on `out` and gives the
// exit status (0). Otherwise nullopt: the argument is the caller's to judge.
std::optional<int> answerStandardOption(std::string_view argument, std::string_view usage,
                                        std::ostream& out);

// What was wrong, named first ("tesselor: unknown option '--bogus'", or
// "unexpected argument" for one that is no option), then the usage, on `err`;
// gives the status to exit with.
int refuseArgument(std::string_view program, std::string_view argument, std::string_view usage,
                   std::ostream& err);

// For a program that takes no arguments but the standard ones: nullopt when
// there are none (go on), else the status to exit with once answered.
std::optional<int> answerCommandLine(std::string_view program, std::span<char* const> arguments,
                                     std::string_view usage, std::ostream& out, std::ostream& err);

}  // namespace tesselor

// Reading the top entry of debian/changelog: its first line names the version
// in parentheses, its trailer ends in an RFC 5322 date.
#include "tests/support/release_entry.h"

#include <array>
#include <cstdio>
#include <fstream>

namespace tesselor {
namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// " -- name <mail>  Sun, 20 Dec 2026 12:00:00 +0000" as 2026-12-20.
std::string trailerDate(const std::string& trailer) {
  const auto comma = trailer.rfind(", ");
  if (comma == std::string::npos) return "";
  int day = 0, year = 0;
  char month[4] = {};
  if (std::sscanf(trailer.c_str() + comma + 2, "%d %3s %d", &day, month, &year) != 3) return "";
  for (std::size_t at = 0; at < kMonths.size(); ++at) {
    if (std::string(month) != kMonths[at]) continue;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02zu-%02d", year, at + 1, day);
    return date;
  }
  return "";
}

}  // namespace

ReleaseEntry newestRelease() {
  std::ifstream changelog(TESSELOR_CHANGELOG);
  ReleaseEntry entry;
  std::string line;
  if (!std::getline(changelog, line)) return entry;
  const auto open = line.find('('), close = line.find(')');
  if (open != std::string::npos && close > open)
    entry.version = line.substr(open + 1, close - open - 1);
  while (std::getline(changelog, line)) {
    if (line.starts_with(" -- ")) {
      entry.date = trailerDate(line);
      break;
    }
  }
  return entry;
}

}  // namespace tesselor

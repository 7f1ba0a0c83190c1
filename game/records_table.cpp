// The records table.
#include "game/records_table.h"

#include <cstdio>
#include <string_view>

namespace tesselor {

namespace {

constexpr std::string_view kTitle = "TESSELOR records\n";
constexpr std::string_view kHeading =
    "Quilt  Finished  Best moves  Best time  Last moves  Last time  Last hints\n";
constexpr std::string_view kNoneYet = "No quilt finished yet.\n";
constexpr const char* kRow = "%5d  %8d  %10d  %9s  %10d  %9s  %10d\n";
constexpr const char* kSeries = "Series: %d %s finished, %lld moves, %s\n";

}  // namespace

std::string clockTime(std::int64_t seconds) {
  char text[32];
  const long long hours = seconds / 3600;
  const int minutes = static_cast<int>(seconds / 60 % 60);
  const int rest = static_cast<int>(seconds % 60);
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", hours, minutes, rest);
  } else {
    std::snprintf(text, sizeof text, "%d:%02d", minutes, rest);
  }
  return text;
}

std::string recordsTable(const Records& records) {
  std::string table(kTitle);
  const SeriesTotals series = seriesTotals(records);
  if (series.finishes == 0) return table + std::string(kNoneYet);
  table += kHeading;
  char line[160];
  for (int quilt = 1; quilt <= kRecordedQuilts; ++quilt) {
    const QuiltRecord& r = records.of(quilt);
    if (r.finishes == 0) continue;
    std::snprintf(line, sizeof line, kRow, quilt, r.finishes, r.bestMoves,
                  clockTime(r.bestSeconds).c_str(), r.last.moves, clockTime(r.last.seconds).c_str(),
                  r.last.hints);
    table += line;
  }
  std::snprintf(line, sizeof line, kSeries, series.finishes,
                series.finishes == 1 ? "quilt" : "quilts", static_cast<long long>(series.moves),
                clockTime(series.seconds).c_str());
  return table + line;
}

}  // namespace tesselor

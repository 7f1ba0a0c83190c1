// The records table.
#include "game/records_table.h"

#include <array>
#include <string_view>

namespace tesselor {

namespace {

// Builds the records as one plain-text string, which recordsTable returns whole. The series totals
// decide first whether there is a table at all. If there is, the figures of each finished quilt
// become seven strings that row pads into columns, and clockTime writes the times both there and
// in the closing line.
constexpr std::string_view kTitle = "TESSELOR records\n";
// Each heading is as wide as its entry in kColumnWidths, so changing one means changing the other.
constexpr std::string_view kHeading =
    "Quilt  Finished  Best moves  Best time  Last moves  Last time  Last hints\n";
constexpr std::string_view kNoneYet = "No quilt finished yet.\n";
// The widths of a row's columns, each but the first after two blanks.
constexpr std::array<std::size_t, 7> kColumnWidths = {5, 8, 10, 9, 10, 9, 10};

// Written out by hand rather than by printf, whose floating-point half the web
// program would carry for nothing.
std::string padded(std::string text, std::size_t width, char pad) {
  // Padding goes in front, which aligns text to the right. Longer text stays whole, and without
  // the test the unsigned subtraction would wrap.
  if (text.size() < width) text.insert(0, width - text.size(), pad);
  return text;
}

std::string row(const std::array<std::string, 7>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += "  ";
    line += padded(fields[i], kColumnWidths[i], ' ');
  }
  return line + "\n";
}

}  // namespace

// 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "1:02:05"; 65 give "1:05", the
// minutes unpadded.
std::string clockTime(std::int64_t seconds) {
  const long long hours = seconds / 3600;
  const std::string minutes = std::to_string(seconds / 60 % 60);
  const std::string rest = padded(std::to_string(seconds % 60), 2, '0');
  if (hours > 0) return std::to_string(hours) + ":" + padded(minutes, 2, '0') + ":" + rest;
  return minutes + ":" + rest;
}

std::string recordsTable(const Records& records) {
  std::string table(kTitle);
  const SeriesTotals series = seriesTotals(records);
  if (series.finishes == 0) return table + std::string(kNoneYet);
  table += kHeading;
  for (int quilt = 1; quilt <= kRecordedQuilts; ++quilt) {
    const QuiltRecord& r = records.of(quilt);
    // An unfinished quilt gets no row, so the quilt numbers may skip.
    if (r.finishes == 0) continue;
    table += row({std::to_string(quilt), std::to_string(r.finishes), std::to_string(r.bestMoves),
                  clockTime(r.bestSeconds), std::to_string(r.last.moves), clockTime(r.last.seconds),
                  std::to_string(r.last.hints)});
  }
  return table + "Series: " + std::to_string(series.finishes) +
         (series.finishes == 1 ? " quilt" : " quilts") + " finished, " +
         std::to_string(series.moves) + " moves, " + clockTime(series.seconds) + "\n";
}

}  // namespace tesselor

// Records: TESLR.REC, what the player has done with each quilt. For every quilt
// of the series: how often it was finished, its best moves and best time, the
// last finish and the sums of all finishes; beside them, what has been played so
// far of the quilt in play, so a resumed quilt's record goes on from there.
//
// Its own file, never the save: 51 CR LF lines of whole numbers in the plain
// number form. Read whole and checked before any of it is used; written as the
// save is (a draft put in place once complete and on stable storage); a file
// that cannot be taken is set aside under a RECORDS.BAD name at the next write,
// never written over and never in the way of play.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/file_channels.h"

namespace tesselor {

inline constexpr std::string_view kRecordsName = "TESLR.REC";
inline constexpr std::string_view kSetAsideRecordsName = "RECORDS.BAD";
inline constexpr int kRecordedQuilts = 50;
// Counts stay below this, so every one is exact in the file's numbers.
inline constexpr int kMostCounted = 9'999'999;

// What one play of a quilt took: moves made, whole seconds from the first move to
// the match, hints shown.
struct QuiltTally {
  int moves = 0;
  int seconds = 0;
  int hints = 0;
  bool operator==(const QuiltTally&) const = default;
};

struct QuiltRecord {
  int finishes = 0;
  int bestMoves = 0;    // of all finishes; 0 before the first
  int bestSeconds = 0;  // of all finishes, whichever finish it was
  QuiltTally last;
  QuiltTally total;
  bool operator==(const QuiltRecord&) const = default;
};

struct Records {
  int inPlayQuilt = 0;  // the quilt the tally below is of; 0: none
  QuiltTally inPlay;
  std::array<QuiltRecord, kRecordedQuilts> quilts{};
  bool operator==(const Records&) const = default;

  // Counts a finish of quilt 1-50 (any other number is ignored).
  void addFinish(int quiltNumber, const QuiltTally& tally);
  const QuiltRecord& of(int quiltNumber) const { return quilts.at(quiltNumber - 1); }
};

// The whole series: quilts finished (every finish counts), moves and seconds.
struct SeriesTotals {
  int finishes = 0;
  std::int64_t moves = 0;
  std::int64_t seconds = 0;
};
SeriesTotals seriesTotals(const Records& records);

struct RecordsRead {
  Records records;       // empty when the file is missing or damaged
  bool found = false;    // there is a file, whole or not
  bool damaged = false;  // there is a file, and it cannot be taken
};

// Reads TESLR.REC on the given channel, which must be free, and closes it again.
RecordsRead readRecords(FileChannels& files, int channel);

// Writes TESLR.REC. With `setAsideOld`, the file now under that name is first
// renamed to the first free one of RECORDS.BAD, RECORDS2.BAD, ... On a failure
// the draft is removed, the old file is as it was (or already aside) and the
// RuntimeFailure goes on to the caller.
void writeRecords(FileChannels& files, int channel, const Records& records, bool setAsideOld);

}  // namespace tesselor

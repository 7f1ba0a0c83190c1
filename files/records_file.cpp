// Reading and writing TESLR.REC.
#include "files/records_file.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "console/failure.h"

namespace tesselor {

namespace {

// Turns the per-quilt records into one flat run of numbers and back, and keeps the tallies in
// memory between the two. Reading checks the size, then draws the numbers through a counting
// reader, and the records reach the caller only if every check passes; otherwise they stay empty
// and are marked damaged. Writing fills a draft in the same order before it takes the old file's
// place. Finishes are added under the same limits the reader enforces, so what was added can be
// read back.
constexpr float kFormat = 1;                          // the first number of the file: its layout
constexpr std::uint64_t kLargestRecords = 64 * 1024;  // a real one is about 2 KiB
constexpr int kMostSetAside = 99;

// Takes 64 bits so that sums of two ints cannot overflow before the clamp: 9,999,990 + 25 gives
// 9,999,999.
int capped(std::int64_t count) {
  return static_cast<int>(std::clamp<std::int64_t>(count, 0, kMostCounted));
}

QuiltTally sum(const QuiltTally& a, const QuiltTally& b) {
  return {capped(std::int64_t{a.moves} + b.moves), capped(std::int64_t{a.seconds} + b.seconds),
          capped(std::int64_t{a.hints} + b.hints)};
}

// The numbers of the file, in order, read into a list and checked as counts.
class CountReader {
 public:
  explicit CountReader(FileChannels& files, int channel) : files_(files), channel_(channel) {}
  // Throws RuntimeFailure when the data ends; a number that is no count is noted.
  int next() {
    const float value = files_.readNumber(channel_);
    // The test comes before the cast because converting NaN or an out-of-range float to int is
    // undefined. Once one number fails, this and every later call returns 0, so callers may read
    // on but must ask bad() before using the result.
    if (!std::isfinite(value) || std::nearbyint(value) != value || value < 0 ||
        value > kMostCounted)
      bad_ = true;
    return bad_ ? 0 : static_cast<int>(value);
  }
  QuiltTally tally() {
    QuiltTally t;
    t.moves = next();
    t.seconds = next();
    t.hints = next();
    return t;
  }
  bool bad() const { return bad_; }

 private:
  FileChannels& files_;
  int channel_;
  bool bad_ = false;
};

// A record must be one the game could have written: no bests without finishes,
// no last finish better than the best.
bool isSound(const QuiltRecord& r) {
  if (r.finishes == 0) return r == QuiltRecord{};
  return r.bestMoves <= r.last.moves && r.bestSeconds <= r.last.seconds &&
         r.last.moves <= r.total.moves && r.last.seconds <= r.total.seconds &&
         r.last.hints <= r.total.hints;
}

std::optional<Records> readAll(FileChannels& files, int channel) {
  CountReader counts(files, channel);
  Records records;
  // A first number that is no count arrives here as 0 and is refused too.
  if (counts.next() != kFormat) return std::nullopt;
  records.inPlayQuilt = counts.next();
  records.inPlay = counts.tally();
  for (QuiltRecord& record : records.quilts) {
    record.finishes = counts.next();
    record.bestMoves = counts.next();
    record.bestSeconds = counts.next();
    record.last = counts.tally();
    record.total = counts.tally();
    if (!isSound(record)) return std::nullopt;
  }
  // The zeros that follow a bad number can pass isSound, so only this check catches them. Quilt 0
  // is accepted as none in play.
  if (counts.bad() || records.inPlayQuilt > kRecordedQuilts) return std::nullopt;
  return records;
}

void writeTally(FileChannels& files, int channel, const QuiltTally& tally, bool lineEnd) {
  files.writeNumber(channel, static_cast<float>(tally.moves), false);
  files.writeNumber(channel, static_cast<float>(tally.seconds), false);
  files.writeNumber(channel, static_cast<float>(tally.hints), lineEnd);
}

// Must keep the order of readAll: 5 numbers on the first line and 9 for each quilt, 5 + 50 * 9 =
// 455.
void writeAll(FileChannels& files, int channel, const Records& records) {
  files.writeNumber(channel, kFormat, false);
  files.writeNumber(channel, static_cast<float>(records.inPlayQuilt), false);
  writeTally(files, channel, records.inPlay, true);
  for (const QuiltRecord& record : records.quilts) {
    files.writeNumber(channel, static_cast<float>(record.finishes), false);
    files.writeNumber(channel, static_cast<float>(record.bestMoves), false);
    files.writeNumber(channel, static_cast<float>(record.bestSeconds), false);
    writeTally(files, channel, record.last, false);
    writeTally(files, channel, record.total, true);
  }
}

std::string setAsideName(int number) {
  if (number == 1) return std::string(kSetAsideRecordsName);
  return "RECORDS" + std::to_string(number) + ".BAD";
}

void setAside(FileChannels& files) {
  files.moveAsideToFirstFree(kRecordsName, kMostSetAside, setAsideName);
}

// A failed close does not spoil records already read.
void closeQuietly(FileChannels& files, int channel) {
  try {
    files.closeChannel(channel);
  } catch (const RuntimeFailure&) {
  }
}

}  // namespace

void Records::addFinish(int quiltNumber, const QuiltTally& tally) {
  if (quiltNumber < 1 || quiltNumber > kRecordedQuilts) return;
  QuiltRecord& record = quilts[static_cast<std::size_t>(quiltNumber - 1)];
  // Capped before use, so that last never exceeds the capped total, which isSound would refuse.
  const QuiltTally finish{capped(tally.moves), capped(tally.seconds), capped(tally.hints)};
  // Looks at finishes before it is raised below: a first finish of 120 moves must replace the
  // initial 0, which min would keep. A later 95 lowers the best to 95, and 140 leaves it.
  record.bestMoves = record.finishes == 0 ? finish.moves : std::min(record.bestMoves, finish.moves);
  record.bestSeconds =
      record.finishes == 0 ? finish.seconds : std::min(record.bestSeconds, finish.seconds);
  record.finishes = capped(std::int64_t{record.finishes} + 1);
  record.last = finish;
  record.total = sum(record.total, finish);
}

SeriesTotals seriesTotals(const Records& records) {
  SeriesTotals totals;
  for (const QuiltRecord& record : records.quilts) {
    totals.finishes += record.finishes;
    totals.moves += record.total.moves;
    totals.seconds += record.total.seconds;
  }
  return totals;
}

RecordsRead readRecords(FileChannels& files, int channel) {
  RecordsRead read;
  try {
    files.openForInput(kRecordsName, channel);
  } catch (const RuntimeFailure& failure) {
    // None yet is no damage; a file there that cannot be opened is.
    read.found = read.damaged = failure.code() != kFileNotFound;
    return read;
  }
  read.found = true;
  std::optional<Records> records;
  try {
    // A file too large, a refused one and a failed read all leave records empty, which marks the
    // file damaged below.
    if (files.fileSize(channel) <= kLargestRecords) records = readAll(files, channel);
  } catch (const RuntimeFailure&) {
  }
  closeQuietly(files, channel);
  if (records) {
    read.records = *records;
  } else {
    read.damaged = true;
  }
  return read;
}

void writeRecords(FileChannels& files, int channel, const Records& records, bool setAsideOld) {
  try {
    files.openDraftForOutput(kRecordsName, channel);
    writeAll(files, channel, records);
    // Done after the draft is fully written, so a failure while writing leaves the old file under
    // its name, and before the commit, which would otherwise replace it.
    if (setAsideOld) setAside(files);
    files.commitDraft(channel);
  } catch (const RuntimeFailure&) {
    files.discardDraft(channel);
    throw;
  }
}

}  // namespace tesselor

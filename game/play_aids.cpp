// The tally of the quilt in play and its way into TESLR.REC.
#include "game/play_aids.h"

#include <cmath>

#include "console/failure.h"

namespace tesselor {

namespace {

constexpr float kSecondsPerDay = 24 * 60 * 60;
// Channel 2 is free outside the save, which never runs at the same time.
constexpr int kRecordsChannel = kProgressOutput;

// The clock counts seconds since midnight: a sitting across midnight goes on
// counting from there.
float secondsBetween(float start, float now) {
  const float elapsed = now - start;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}

// A finish makes the records, or sets a damaged file aside for new ones; a quilt
// left in play only goes into sound records already there.
enum class Into { AnyRecords, SoundRecords };

// Reads, changes and writes the records; a file that cannot be taken is set aside.
// A failure to read or write costs the change, never the game.
template <typename Change>
void changeRecords(Console& console, Into into, Change change,
                   const std::function<void(const Records&)>& watcher) {
  try {
    RecordsRead read = readRecords(console.files, kRecordsChannel);
    if (into == Into::SoundRecords && (!read.found || read.damaged)) return;
    const Records before = read.records;
    change(read.records);
    if (read.records == before && !read.damaged) return;
    writeRecords(console.files, kRecordsChannel, read.records, read.damaged);
    if (watcher) watcher(read.records);
  } catch (const RuntimeFailure&) {
  }
}

}  // namespace

void PlayAids::startQuilt() {
  tally_ = {};
  sittingStart_.reset();
}

void PlayAids::resumeQuilt(Console& console, int quiltNumber) {
  startQuilt();
  try {
    const RecordsRead read = readRecords(console.files, kRecordsChannel);
    if (read.records.inPlayQuilt == quiltNumber) tally_ = read.records.inPlay;
  } catch (const RuntimeFailure&) {
  }
}

void PlayAids::countMove(const std::function<float()>& clock) {
  if (!sittingStart_) sittingStart_ = clock();
  if (tally_.moves < kMostCounted) ++tally_.moves;
}

QuiltTally PlayAids::tallyAt(float now) const {
  QuiltTally tally = tally_;
  if (sittingStart_) {
    const float seconds = tally.seconds + std::nearbyint(secondsBetween(*sittingStart_, now));
    tally.seconds = seconds > kMostCounted ? kMostCounted : static_cast<int>(seconds);
  }
  return tally;
}

void PlayAids::recordFinish(Console& console, int quiltNumber) {
  const QuiltTally finish = tallyAt(console.clock());
  changeRecords(
      console, Into::AnyRecords,
      [&](Records& records) {
        records.addFinish(quiltNumber, finish);
        records.inPlayQuilt = 0;
        records.inPlay = {};
      },
      watcher_);
  startQuilt();
}

// Only into sound records already there: a game that has finished no quilt yet leaves
// no file of them behind (its first quilt counts from the sitting it ends in), and
// a damaged file waits for the next finish to be set aside.
void PlayAids::keepQuiltInPlay(Console& console, int quiltNumber) {
  const QuiltTally sofar = tallyAt(console.clock());
  changeRecords(
      console, Into::SoundRecords,
      [&](Records& records) {
        const bool nothing = sofar == QuiltTally{};
        records.inPlayQuilt = nothing ? 0 : quiltNumber;
        records.inPlay = sofar;
      },
      watcher_);
}

}  // namespace tesselor

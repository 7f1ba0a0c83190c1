// PlayAids: what the game keeps beside the play of a quilt once the player
// wants it: the hints (when turned on) and the tally of moves, time and hints
// that goes into the quilt's record when it is finished. None of it is ever on
// screen unless a hint is asked for, and a records file that cannot be read or
// written never stops play.
#pragma once

#include <functional>
#include <optional>

#include "console/console.h"
#include "files/records_file.h"
#include "game/hints.h"
#include "rules/game_state.h"

namespace tesselor {

class PlayAids {
 public:
  explicit PlayAids(bool hintsOn = false) : hintsOn_([hintsOn] { return hintsOn; }) {}
  bool hintsOn() const { return hintsOn_(); }
  // Hints that the player may turn on and off while the game runs (the page's
  // toggle): asked at every H.
  void askHintsOf(std::function<bool()> hintsOn) { hintsOn_ = std::move(hintsOn); }
  // Told the records whenever a finish or a quilt left in play has gone into
  // TESLR.REC, so a page can show them.
  void watchRecords(std::function<void(const Records&)> watcher) { watcher_ = std::move(watcher); }
  HintPlan& hintPlan() { return hintPlan_; }

  // A new quilt is dealt: nothing of it is counted yet.
  void startQuilt();
  // A quilt resumed from the save goes on with what the records kept of it.
  void resumeQuilt(Console& console, int quiltNumber);
  // The clock runs from the first move of each sitting; it is read only then,
  // since the time of day is dear to a move's CPU.
  void countMove(const std::function<float()>& clock);
  void countHint() { ++tally_.hints; }
  // Records the finish of quilt `quiltNumber` (a match), and starts afresh.
  void recordFinish(Console& console, int quiltNumber);
  // Keeps the tally of the quilt in play in the records, for the next sitting.
  void keepQuiltInPlay(Console& console, int quiltNumber);

  const QuiltTally& tally() const { return tally_; }
  QuiltTally tallyAt(float now) const;

 private:
  std::function<bool()> hintsOn_;
  std::function<void(const Records&)> watcher_;
  HintPlan hintPlan_;
  QuiltTally tally_;                   // seconds: those of earlier sittings
  std::optional<float> sittingStart_;  // the clock at this sitting's first move
};

}  // namespace tesselor

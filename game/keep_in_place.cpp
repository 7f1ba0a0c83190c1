// Keeping what leaving would keep while the game stays where it is, as a web
// page does when it is hidden: the save is the one leaving now would write, and
// nothing the game shows, reads or deals is touched, so play goes on from the
// same screen as if nothing had happened.
#include <optional>

#include "files/progress_file.h"
#include "game/flow.h"
#include "game/prepare_play.h"
#include "rules/board.h"

namespace tesselor {

namespace {

// The save's own channel, free between saves, reads the next quilt beside the game.
constexpr int kAsideChannel = kProgressOutput;

}  // namespace

void GameFlow::keepWithoutLeaving() {
  switch (stretch_) {
    case KeepOnLeaving::NewQuilt: {
      GameState started = state_;
      takeOutSparePatch(started);
      saveWhileGoingOn(started);
      return;
    }
    case KeepOnLeaving::QuiltInPlay:
      saveWhileGoingOn(state_);
      return;
    case KeepOnLeaving::NextQuilt:
    case KeepOnLeaving::FirstQuilt:
      if (std::optional<GameState> next = quiltAfterThis(stretch_ == KeepOnLeaving::FirstQuilt)) {
        // The quilt done has nothing more to count, and the next one nothing yet.
        aids_.startQuilt();
        saveWhileGoingOn(*next);
      }
      return;
    case KeepOnLeaving::Nothing:
      return;
  }
}

// The quilt data stays open on its channel: the game reads on from it.
void GameFlow::saveWhileGoingOn(const GameState& state) {
  try {
    writeProgress(console_.files, state, keepOldSave_);
    keepOldSave_ = false;
    aids_.keepQuiltInPlay(console_, state.quiltNumber);
  } catch (const RuntimeFailure&) {
    // Nothing to show it on now; leaving saves again, and reports what it finds.
  }
}

// The next quilt (quilt 1 past the last) as loading it and starting its play will
// make it: read from where the game will read it, and dealt with a copy of the
// random numbers the game will deal it with. None when the quilt data cannot give
// it; the game finds that out itself once it gets there.
std::optional<GameState> GameFlow::quiltAfterThis(bool pastTheLast) {
  const bool firstQuilt = pastTheLast || state_.quiltNumber >= kQuiltCount;
  GameState next = state_;
  next.quiltNumber = firstQuilt ? 1 : state_.quiltNumber + 1;
  QuiltDataFile aside(console_.files, kAsideChannel);
  try {
    openNextQuiltAside(firstQuilt);
    next.quiltPoints = aside.readPoints();
    aside.readTarget(next.target, [](int, int, int) {});
  } catch (const RuntimeFailure&) {
    console_.files.closeChannel(kAsideChannel);
    return std::nullopt;
  }
  console_.files.closeChannel(kAsideChannel);
  RandomSource random = console_.random;
  next.usedCells = {};
  next.openPatch = kNewOpenPatch;
  dealPatches(next.target, next.board, next.usedCells, random);
  takeOutSparePatch(next);
  next.resumePending = false;
  return next;
}

// After a resumed quilt the game opens the data afresh, past the quilts played;
// after a new one it reads on from the quilt source; past the last it starts over.
void GameFlow::openNextQuiltAside(bool firstQuilt) {
  if (!firstQuilt && !state_.resumePending) {
    console_.files.openCopyForInput(kQuiltSource, kAsideChannel);
    return;
  }
  QuiltDataFile aside(console_.files, kAsideChannel);
  aside.open();
  if (!firstQuilt) aside.skipPlayedQuilts(state_.quiltNumber);
}

}  // namespace tesselor

// The four steps of the game flow. Each returns the step to take next; none calls
// another. Each stretch in which the player may leave says what they keep then.
#include <optional>

#include "console/colours.h"
#include "files/progress_file.h"
#include "game/completion.h"
#include "game/congratulations.h"
#include "game/exit_screen.h"
#include "game/flow.h"
#include "game/mixing.h"
#include "game/move_loop.h"
#include "game/prepare_play.h"
#include "game/quilt_display.h"
#include "game/title_sequence.h"

namespace tesselor {

namespace {

constexpr int kPatchSize = 2;

}  // namespace

// Stretches follow one another and never nest: an interrupt while the game gets
// what is kept ready must end the game, not be taken for one in an outer stretch.
// What is kept is saved after the handler, not inside it: the save may wait (on
// the browser's storage) and may fail, and both then happen as in any step.
template <typename Stretch>
auto GameFlow::unlessLeaving(KeepOnLeaving keep, Stretch stretch) {
  using Result = std::optional<decltype(stretch())>;
  // What the stretch keeps is known while it runs, for a keep made meanwhile.
  stretch_ = keep;
  struct EndOfStretch {
    KeepOnLeaving& kept;
    ~EndOfStretch() { kept = KeepOnLeaving::Nothing; }
  } endOfStretch{stretch_};
  std::optional<HostInterrupt> left;
  try {
    return Result(stretch());
  } catch (const HostInterrupt& interrupt) {
    left = interrupt;
  }
  leave(*left, keep);
  return Result();
}

Step GameFlow::startUp() {
  TextScreen& screen = console_.screen;
  screen.setColours(kLightGrey, kBlack);
  screen.clearScreen();
  console_.random.seed(console_.clock());
  installRoute(FailureRoute::DisplayFailure);
  screen.setWidth(kNarrowWidth);
  state_.patchSize = kPatchSize;
  state_.soundOn = true;
  runTitleSequence(console_);
  drawStatusLine(screen);
  installRoute(FailureRoute::ProgressFile);
  // A missing save raises a failure and goes to the route; one that cannot be
  // taken is left alone and the game starts anew, just the same, but it is kept
  // aside before the first save goes over it.
  const std::optional<SavedGame> saved = readSavedGame(console_.files);
  if (!saved) {
    keepOldSave_ = true;
    return Step::OpenQuiltData;
  }
  resumeFrom(*saved);
  showTotalScore(screen, state_.totalScore);
  return Step::NextQuilt;
}

// The save's one hand-over: from here on the game state alone holds the resumed
// quilt, and resumePending says that it is one.
void GameFlow::resumeFrom(const SavedGame& saved) {
  // nextQuilt adds the 1 back, so the resumed quilt shows its own number.
  state_.quiltNumber = saved.quiltNumber - 1;
  state_.quiltPoints = saved.quiltPoints;
  state_.totalScore = saved.totalScore;
  state_.target = saved.target;
  state_.board = saved.board;
  state_.openPatch = saved.openPatch;
  state_.spareColours = saved.spareColours;
  state_.resumePending = true;
}

Step GameFlow::openQuiltData() {
  installRoute(FailureRoute::QuiltData);
  quiltData_.open();
  // Done with the resumed quilt once the file is past it.
  if (state_.resumePending) {
    quiltData_.skipPlayedQuilts(state_.quiltNumber);
    state_.resumePending = false;
  }
  return Step::NextQuilt;
}

Step GameFlow::nextQuilt() {
  if (!loadNextQuilt()) {
    return unlessLeaving(KeepOnLeaving::FirstQuilt,
                         [this] {
                           showCongratulations(console_, state_);
                           return Step::OpenQuiltData;
                         })
        .value_or(Step::End);
  }
  // A resumed quilt is still in the save, as it was.
  const KeepOnLeaving keep =
      state_.resumePending ? KeepOnLeaving::Nothing : KeepOnLeaving::NewQuilt;
  const auto prepared = unlessLeaving(keep, [this] {
    preparePlay(console_, state_);
    return true;
  });
  if (!prepared) return Step::End;
  return play();
}

// The next quilt on screen and, a new one, mixed: all but the start of its play,
// with no wait. False past the last quilt.
bool GameFlow::loadNextQuilt() {
  TextScreen& screen = console_.screen;
  state_.quiltNumber += 1;
  if (state_.quiltNumber > kQuiltCount) return false;
  showQuiltNumber(screen, state_.quiltNumber);
  drawFrames(screen);
  const bool resumed = state_.resumePending;
  if (!resumed) state_.quiltPoints = quiltData_.readPoints();
  showQuiltPoints(screen, state_.quiltPoints);
  loadTarget(resumed);
  state_.usedCells = {};
  if (!resumed) {
    state_.openPatch = kNewOpenPatch;
    mixBoard(console_, state_);
  }
  if (resumed) {
    aids_.resumeQuilt(console_, state_.quiltNumber);
  } else {
    aids_.startQuilt();
  }
  return true;
}

// The target builds up on screen cell by cell, as each one is read; a resumed
// one, already in the game state, in the same order.
void GameFlow::loadTarget(bool resumed) {
  TextScreen& screen = console_.screen;
  auto draw = [&screen](int row, int column, int colour) {
    drawTargetCell(screen, row, column, colour);
  };
  if (!resumed) {
    quiltData_.readTarget(state_.target, draw);
    return;
  }
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      draw(row, column, state_.target.at(row, column));
    }
  }
}

Step GameFlow::play() {
  const std::optional<MoveLoopEnd> end = unlessLeaving(
      KeepOnLeaving::QuiltInPlay, [this] { return runMoveLoop(console_, state_, &aids_); });
  if (!end) return Step::End;
  if (*end == MoveLoopEnd::Quit) return Step::SaveAndExit;
  // Recorded at the match, before the announcement: the record stands even if the
  // player leaves at the prompt.
  if (!state_.skipRequested) aids_.recordFinish(console_, state_.quiltNumber);
  // Scored from here on: leaving now keeps the next quilt with the new total.
  return unlessLeaving(KeepOnLeaving::NextQuilt, [this] { return completeQuilt(console_, state_); })
      .value_or(Step::End);
}

// A save that fails is reported on the exit screen itself; the old save is still
// there, whole.
Step GameFlow::saveAndExit() {
  if (std::optional<RuntimeFailure> failure = saveKept(KeepOnLeaving::QuiltInPlay)) {
    showExitScreen(console_, notSavedReport(failure->message()));
    return endProgram(kExitNotSaved);
  }
  showExitScreen(console_, savedReport());
  TextScreen& screen = console_.screen;
  screen.setColours(kLightGrey, kBlack);
  screen.setWidth(kWideWidth);
  screen.clearScreen();
  return endProgram(kExitNormal);
}

}  // namespace tesselor

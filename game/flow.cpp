// The loop over the game's steps, and the failure mechanism around it: a failure
// abandons the step it was raised in and the route in force runs at the top of
// the loop, so a route never returns into the operation that failed.
#include "game/flow.h"

#include "files/progress_file.h"
#include "game/completion.h"
#include "game/failure_screens.h"
#include "game/prepare_play.h"

namespace tesselor {

int runGame(Console& console) {
  return GameFlow(console).run();
}

int GameFlow::run() {
  Step step = Step::StartUp;
  while (step != Step::End) {
    try {
      step = routeRunning_ ? runRoute() : runStep(step);
    } catch (const RuntimeFailure& failure) {
      if (!enterRoute()) step = endWithReport(failure);
    } catch (const HostInterrupt& interrupt) {
      // Outside the stretches that keep something.
      step = leave(interrupt, KeepOnLeaving::Nothing);
    }
  }
  return exitStatus_;
}

Step GameFlow::runStep(Step step) {
  switch (step) {
    case Step::StartUp:
      return startUp();
    case Step::OpenQuiltData:
      return openQuiltData();
    case Step::NextQuilt:
      return nextQuilt();
    case Step::SaveAndExit:
      return saveAndExit();
    case Step::End:
      break;
  }
  return Step::End;
}

bool GameFlow::enterRoute() {
  if (route_ == FailureRoute::None || routeRunning_) return false;
  routeRunning_ = true;
  return true;
}

Step GameFlow::runRoute() {
  switch (route_) {
    case FailureRoute::DisplayFailure:
      return displayFailureRoute();
    case FailureRoute::ProgressFile:
      return progressFileRoute();
    case FailureRoute::QuiltData:
      return quiltDataRoute();
    case FailureRoute::None:
      break;
  }
  return endProgram(kExitFailureReport);
}

Step GameFlow::resumeAt(Step step) {
  routeRunning_ = false;
  return step;
}

Step GameFlow::endProgram(int exitStatus) {
  exitStatus_ = exitStatus;
  try {
    console_.files.closeAll();
  } catch (const RuntimeFailure&) {
    // The program ends either way; nothing is left to report it on.
  }
  return Step::End;
}

Step GameFlow::endWithReport(const RuntimeFailure& failure) {
  try {
    showFailureReport(console_.screen, failure);
  } catch (const RuntimeFailure&) {
    // A screen that cannot even show the report: the exit status still tells.
  }
  return endProgram(kExitFailureReport);
}

namespace {

int exitStatusFor(const HostInterrupt& interrupt) {
  return interrupt.signal > 0 ? kExitSignalBase + interrupt.signal : kExitTerminalGone;
}

}  // namespace

// The player left without a quit key (hang-up, signal, terminal gone). What they
// had is saved as a quit key would save it; there is nobody left to show a screen
// to or wait for. A failure while the game gets what is kept ready (the quilt
// data, say) goes to the route in force, as it would in play.
Step GameFlow::leave(const HostInterrupt& interrupt, KeepOnLeaving keep) {
  leftWithoutQuitKey_ = true;
  saveKept(keep);
  return endProgram(exitStatusFor(interrupt));
}

std::optional<RuntimeFailure> GameFlow::saveKept(KeepOnLeaving what) {
  switch (what) {
    case KeepOnLeaving::QuiltInPlay:
      return saveQuiltInPlay();
    case KeepOnLeaving::NewQuilt:
      return keepNewQuilt();
    case KeepOnLeaving::NextQuilt:
      return keepNextQuilt();
    case KeepOnLeaving::FirstQuilt:
      return keepFirstQuilt();
    case KeepOnLeaving::Nothing:
      break;
  }
  return std::nullopt;
}

// Points won stay won: after a quilt the game goes on to the next one as the
// Enter key would have, with no wait on the way, and keeps that.
std::optional<RuntimeFailure> GameFlow::keepNextQuilt() {
  if (stepAfterQuilt(console_, state_) == Step::OpenQuiltData) openQuiltData();
  if (!loadNextQuilt()) return keepFirstQuilt();
  return keepNewQuilt();
}

// Past the last quilt: quilt 1 of a new series, as the congratulations screen's
// key would have started it.
std::optional<RuntimeFailure> GameFlow::keepFirstQuilt() {
  console_.files.closeChannel(kQuiltSource);
  state_.quiltNumber = 0;
  openQuiltData();
  loadNextQuilt();
  return keepNewQuilt();
}

// A new quilt loaded and mixed: the start of play would take the spare patch out
// (it waits before it does), and a quit key save it.
std::optional<RuntimeFailure> GameFlow::keepNewQuilt() {
  takeOutSparePatch(state_);
  return saveQuiltInPlay();
}

std::optional<RuntimeFailure> GameFlow::saveQuiltInPlay() {
  lastSave_ = SaveOutcome{state_.quiltNumber, {}};
  try {
    console_.files.closeChannel(kQuiltSource);
    writeProgress(console_.files, state_, keepOldSave_);
    keepOldSave_ = false;
    aids_.keepQuiltInPlay(console_, state_.quiltNumber);
  } catch (const RuntimeFailure& failure) {
    lastSave_->failure = failure.message();
    return failure;
  }
  return std::nullopt;
}

}  // namespace tesselor

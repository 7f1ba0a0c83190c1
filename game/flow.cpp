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
      step = leaveOnInterrupt(interrupt);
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
  keepOnLeaving_ = KeepOnLeaving::Nothing;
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
// to or wait for. Points won stay won: after a quilt the game goes on to the next
// one as the key would have, and saves that.
Step GameFlow::leaveOnInterrupt(const HostInterrupt& interrupt) {
  leftWithoutQuitKey_ = true;
  const KeepOnLeaving keep = keepOnLeaving_;
  keepOnLeaving_ = KeepOnLeaving::Nothing;
  switch (keep) {
    case KeepOnLeaving::NewQuilt:
      leaving_ = interrupt;
      return saveNewQuiltAndLeave();
    case KeepOnLeaving::QuiltInPlay:
      saveQuiltInPlay();
      break;
    case KeepOnLeaving::NextQuilt:
      leaving_ = interrupt;
      return stepAfterQuilt(console_, state_);
    case KeepOnLeaving::FirstQuilt:
      leaving_ = interrupt;
      state_.quiltNumber = 0;  // as the congratulations screen does after its key
      return Step::OpenQuiltData;
    case KeepOnLeaving::Nothing:
      break;
  }
  return endProgram(exitStatusFor(interrupt));
}

// With a new quilt loaded and mixed, once the player has left: the start of play
// would take the spare patch out (it waits before it does), and a quit key save it.
Step GameFlow::saveNewQuiltAndLeave() {
  takeOutSparePatch(state_);
  saveQuiltInPlay();
  return endProgram(exitStatusFor(*leaving_));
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

// The loop over the game's steps, and the failure mechanism around it: a failure
// abandons the step it was raised in and the route in force runs at the top of
// the loop, so a route never returns into the operation that failed.
#include "game/flow.h"

#include "files/progress_file.h"
#include "game/failure_screens.h"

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
  inPlay_ = false;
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

// The player left without a quit key (hang-up, signal, terminal gone). A quilt in
// play is saved as a quit key would save it; there is nobody left to show a
// screen to or wait for.
Step GameFlow::leaveOnInterrupt(const HostInterrupt& interrupt) {
  leftWithoutQuitKey_ = true;
  if (inPlay_) {
    inPlay_ = false;
    saveQuiltInPlay();
  }
  int status = interrupt.signal > 0 ? kExitSignalBase + interrupt.signal : kExitTerminalGone;
  return endProgram(status);
}

std::optional<RuntimeFailure> GameFlow::saveQuiltInPlay() {
  lastSave_ = SaveOutcome{state_.quiltNumber, {}};
  try {
    console_.files.closeChannel(kQuiltSource);
    writeProgress(console_.files, state_);
  } catch (const RuntimeFailure& failure) {
    lastSave_->failure = failure.message();
    return failure;
  }
  return std::nullopt;
}

}  // namespace tesselor

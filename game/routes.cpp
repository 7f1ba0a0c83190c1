// The three failure routes of the game flow. They do not look at the failure's
// code: any failure in their stretch of the run is handled alike.
#include "game/failure_screens.h"
#include "game/flow.h"

namespace tesselor {

Step GameFlow::displayFailureRoute() {
  showIncompatibleDisplay(console_.screen);
  console_.keyboard.nextKey();
  return endProgram(kExitDisplayIncompatible);
}

// No usable save: a new series from quilt 1, without a word.
Step GameFlow::progressFileRoute() {
  return resumeAt(Step::OpenQuiltData);
}

Step GameFlow::quiltDataRoute() {
  showDataFileMissing(console_.screen);
  return endProgram(kExitDataFileMissing);
}

}  // namespace tesselor

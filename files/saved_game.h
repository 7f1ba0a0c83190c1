// SavedGame: a progress file read whole and checked, before any of it is used.
#pragma once

#include "rules/game_state.h"

namespace tesselor {

struct SavedGame {
  int quiltNumber = 0;
  float quiltPoints = 0;
  float totalScore = 0;
  ColourGrid target;
  ColourGrid board;
  PatchPosition openPatch;
  SpareColours spareColours{};
};

}  // namespace tesselor

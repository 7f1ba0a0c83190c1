// One move of the open patch: the edge bump, or the board's rule and then the
// drawing of the move from the states before and after it, and the match check.
#include "game/moves.h"

#include "game/match_check.h"
#include "game/move_drawing.h"

namespace tesselor {

namespace {

constexpr int kBumpFrequency = 40;
constexpr float kBumpTicks = 2;

}  // namespace

void bumpTone(Console& console, const GameState& state) {
  if (state.soundOn) console.speaker.playTone(kBumpFrequency, kBumpTicks);
}

bool moveOpenPatch(Console& console, GameState& state, Direction direction) {
  const PatchPosition from = state.openPatch;
  if (!slideOpenPatch(state.board, state.openPatch, direction)) {
    bumpTone(console, state);
    return false;
  }
  drawMove(console, state.board, from, state.openPatch);
  return checkMatch(state);
}

}  // namespace tesselor

// Hints: the next move towards the finish, and how the game shows it (the patch
// to slide blinks for about a second, with no tone).
#pragma once

#include <optional>
#include <vector>

#include "console/console.h"
#include "rules/board.h"
#include "rules/game_state.h"

namespace tesselor {

// The solver's moves for the board as it stood when they were asked for. While
// the player follows them (or moves only along them) the next hint is the plan's
// next move, so following every hint always ends in a match and costs no solve;
// any other move asks the solver afresh.
class HintPlan {
 public:
  // nullopt when the board cannot be finished or already matches.
  std::optional<Direction> next(const GameState& state);

 private:
  bool follows(const GameState& state);
  std::vector<Direction> moves_;
  std::size_t next_ = 0;
  ColourGrid board_;  // the board as it stands before moves_[next_]
  PatchPosition open_;
};

inline constexpr int kHintBlinkPauses = 7;  // long pauses: about a second

// Blinks the patch that the move slides, then draws it steady again.
void showHint(Console& console, const GameState& state, Direction direction);

}  // namespace tesselor

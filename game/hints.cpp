// Hints: a plan kept from the solver, and the blinking patch that shows its next
// move.
#include "game/hints.h"

#include "console/colours.h"
#include "game/quilt_display.h"
#include "solver/solver.h"

namespace tesselor {

// Walks the plan on from where it stood until it reaches the board in play.
bool HintPlan::follows(const GameState& state) {
  const PatchPosition open = state.openPatch;
  while (next_ < moves_.size()) {
    if (open_ == open && board_ == state.board) return true;
    slideOpenPatch(board_, open_, moves_[next_]);
    ++next_;
  }
  return false;
}

std::optional<Direction> HintPlan::next(const GameState& state) {
  if (!follows(state)) {
    auto moves = solveBoard(state.target, state.board, state.openPatch.row, state.openPatch.column,
                            state.spareColours);
    moves_ = moves ? std::move(*moves) : std::vector<Direction>{};
    next_ = 0;
    board_ = state.board;
    open_ = state.openPatch;
    if (moves_.empty()) return std::nullopt;
  }
  return moves_[next_];
}

void showHint(Console& console, const GameState& state, Direction direction) {
  const std::optional<PatchPosition> patch = neighbourPatch(state.openPatch, direction);
  if (!patch) return;
  auto drawPatch = [&](bool blinking) {
    for (int row = patch->row; row <= patch->row + 1; ++row) {
      for (int column = patch->column; column <= patch->column + 1; ++column) {
        const int colour = state.board.at(row, column);
        drawBoardCell(console.screen, row, column, blinking ? colour % kBlink + kBlink : colour);
      }
    }
  };
  drawPatch(true);
  for (int i = 0; i < kHintBlinkPauses; ++i) console.pauses.longPause();
  drawPatch(false);
}

}  // namespace tesselor

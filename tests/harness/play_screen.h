// The play screen read back into the game's terms: the target and the board as
// colour grids, where the open patch stands, and the spare patch beside the
// board. Enough to hand the position to the solver, or to compare with a save.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "rules/game_state.h"
#include "tests/harness/model_screen.h"

namespace tesselor::e2e {

struct PlayScreen {
  ColourGrid target;
  ColourGrid board;  // the open patch's cells read 0 (black)
  int openRow = 0;
  int openCol = 0;
  SpareColours spare{};
};

// Screen places of the quilts (model coordinates).
inline constexpr int kTargetTop = 7;
inline constexpr int kTargetLeft = 6;
inline constexpr int kBoardTop = 7;
inline constexpr int kBoardLeft = 25;
inline constexpr int kSpareTop = 17;
inline constexpr int kSpareLeft = 21;

using PatchPosition = std::pair<int, int>;  // (openRow, openCol), both odd 1-11

// nullopt when a quilt cell is not a block, or when the open patch cannot be told
// apart: it is the one all-black patch of the board, or `expectedOpen` when that
// is one of several.
std::optional<PlayScreen> readPlayScreen(const ModelScreen& model,
                                         std::optional<PatchPosition> expectedOpen = {});

// The colours of 12 x 12 cells from a top-left screen place; nullopt when one of
// them is not a block.
std::optional<ColourGrid> readGrid(const ModelScreen& model, int top, int left);

// The board once the spare patch has gone back into the hole.
ColourGrid withSpareInPlace(const PlayScreen& play);

}  // namespace tesselor::e2e

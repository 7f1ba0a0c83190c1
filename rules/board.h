// The board's rules as values, with no screen in them: the patches of a colour
// grid, the move of the open patch, the match test and the deal of a new quilt.
// The game draws around these rules; the solver and its tests play by them.
#pragma once

#include <optional>
#include <vector>

#include "rules/game_state.h"

namespace tesselor {

class RandomSource;

enum class Direction { Up, Down, Left, Right };

// The move that undoes a move.
Direction opposite(Direction direction);

// Odd and within 1-11: a row or column where a patch starts.
bool isPatchPosition(int value);

// A patch's four colours, in the order of SpareColours.
SpareColours readPatch(const ColourGrid& grid, PatchPosition at);
void placePatch(ColourGrid& grid, PatchPosition at, const SpareColours& colours);
// The 36 patches of a grid, sorted: equal for two grids made of the same patches,
// wherever they lie.
std::vector<SpareColours> sortedPatches(const ColourGrid& grid);
// All four cells 0: how the open patch stands on the board.
void clearPatch(ColourGrid& grid, PatchPosition at);

// The patch beside `open` on the side of the direction, or nullopt at the edge.
std::optional<PatchPosition> neighbourPatch(PatchPosition open, Direction direction);

// The move rule: the patch beside the open patch slides into it, and the place it
// left becomes the open patch, cleared. At the board's edge nothing changes and
// the answer is false.
bool slideOpenPatch(ColourGrid& board, PatchPosition& open, Direction direction);

// Every cell outside the open patch holds the target's colour.
bool matchesOutsideOpenPatch(const ColourGrid& board, const ColourGrid& target, PatchPosition open);

// Lays the target's 36 patches on the board in random order, marking each one
// taken in usedCells (none taken on entry).
void dealPatches(const ColourGrid& target, ColourGrid& board, UsedCells& usedCells,
                 RandomSource& random);

}  // namespace tesselor

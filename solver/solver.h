// The solver: a sequence of moves that leads a mixed board back to its quilt. It
// plays the game in tests and tells a quilt maker whether a board can be finished.
#pragma once

#include <optional>
#include <vector>

#include "rules/board.h"

namespace tesselor {

// Moves of the open patch (the arrow keys pressed) after which every board cell
// outside the open patch equals the target. Identical patches are interchangeable,
// so the board may end with the hole on any target patch equal to the spare.
// nullopt when no sequence exists: the board and the spare are not the target's 36
// patches, or no arrangement of them has the right parity. The open patch position
// must be odd, 1-11 (std::invalid_argument otherwise). The four open-patch cells of
// the board are never read. The sequence ends on the first move after which the
// board matches, as the game ends the quilt there. Not the shortest sequence, but
// a short one, in milliseconds.
std::optional<std::vector<Direction>> solveBoard(const ColourGrid& target, const ColourGrid& board,
                                                 int openRow, int openCol,
                                                 const SpareColours& spareColours);

}  // namespace tesselor

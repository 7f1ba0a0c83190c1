// A legal move in greed, read off its screen: the player '@' moves as many cells
// as the digit next to it in that direction, over digits only, within the board.
#pragma once

#include <optional>

#include "tests/harness/virtual_terminal.h"

namespace tesselor::bench {

inline constexpr int kGreedBoardRows = 22;
inline constexpr int kGreedBoardColumns = 79;

// The key (one of hjklyubn) of a legal move, the one that leaves the most moves
// after it; nullopt when none is left or the player cannot be found.
std::optional<char> greedMove(const e2e::VirtualTerminal& terminal);

}  // namespace tesselor::bench

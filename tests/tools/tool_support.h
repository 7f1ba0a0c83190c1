// What the tool tests share: the shipped quilts, a mix made the way the game
// makes it, a small move simulator, and running a tool as a player would.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/moves.h"
#include "tools/quilts/quilt_source.h"

namespace tesselor::testing {

std::string readWholeFile(const std::filesystem::path& path);
void writeWholeFile(const std::filesystem::path& path, const std::string& content);

// The 50 quilts of data/quilts.txt.
const std::vector<QuiltDesign>& shippedQuilts();

// A board in play: the open patch's cells hold 0, the spare is beside it.
struct Board {
  ColourGrid target;
  ColourGrid board;
  int openRow = 11;
  int openCol = 1;
  SpareColours spare{};
};

// The target's patches laid out in random order from a seeded random sequence,
// exactly as a new quilt is mixed, and the spare taken out at row 11, column 1.
Board mixedBoard(const ColourGrid& target, float seed);

// Lays patches[i] at patch position i (row by row) and opens the patch at
// holeIndex, which the spare leaves.
Board boardFromPatches(const ColourGrid& target, const std::vector<int>& order, int holeIndex);

// A target whose 36 patches all differ; patch i has colours depending on i.
ColourGrid distinctPatches();
void copyPatch(const ColourGrid& from, int fromIndex, ColourGrid& to, int toIndex);

// Plays the moves; false when one would leave the board.
bool playMoves(Board& board, const std::vector<Direction>& moves);
bool matchesOutsideOpenPatch(const Board& board);

struct ToolRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};
ToolRun runTool(const std::string& command);

// A fresh, empty directory under the system's temporary directory.
std::filesystem::path freshDirectory(const std::string& name);

}  // namespace tesselor::testing

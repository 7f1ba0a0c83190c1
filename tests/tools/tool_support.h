// What the tool tests share: the shipped quilts, boards dealt and played by the
// game's own rules, and running a tool as a player would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rules/board.h"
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
  PatchPosition open{11, 1};
  SpareColours spare{};
};

// A new quilt as the game starts it: the target dealt by the game's deal from a
// random sequence seeded with `seed`, and the spare taken out at row 11, column 1.
Board mixedBoard(const ColourGrid& target, float seed);

// Lays patches[i] at patch position i (row by row) and opens the patch at
// holeIndex, which the spare leaves.
Board boardFromPatches(const ColourGrid& target, const std::vector<int>& order, int holeIndex);

// A target whose 36 patches all differ; patch i has colours depending on i.
ColourGrid distinctPatches();
void copyPatch(const ColourGrid& from, int fromIndex, ColourGrid& to, int toIndex);

// Plays the moves by the game's move rule and answers whether they finish the
// quilt exactly: every move stays on the board, the board matches the target
// after the last move and after none before it (the game would have ended there).
::testing::AssertionResult finishesOnTheLastMove(Board board, const std::vector<Direction>& moves);

struct ToolRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};
ToolRun runTool(const std::string& command);

}  // namespace tesselor::testing

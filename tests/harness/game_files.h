// The game's two files as the tests see them: the quilts of TESLR.DAT, and
// TESLR.PPT written and read in its four-line layout (plain number form, CR LF),
// independently of the game's own reader and writer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/game_state.h"

namespace tesselor::e2e {

inline constexpr const char* kQuiltDataName = "TESLR.DAT";
inline constexpr const char* kProgressName = "TESLR.PPT";
inline constexpr const char* kRefusedName = "TESLR.BAD";  // a save the game could not take

struct Quilt {
  int points = 0;
  ColourGrid target;
};

// Every quilt line of a data file (numbers separated by blanks or commas).
// Throws std::runtime_error on a line that is not 145 whole numbers.
std::vector<Quilt> readQuiltData(const std::filesystem::path& file);

struct ProgressRecord {
  int quiltNumber = 0;
  int quiltPoints = 0;
  int totalScore = 0;
  ColourGrid target;
  ColourGrid board;  // the open patch's cells hold 0
  int openRow = 0;
  int openCol = 0;
  SpareColours spare{};
  bool operator==(const ProgressRecord&) const = default;
};

// " 7 " for 7, "-3 " for -3: the sign place, the digits, one blank.
std::string plainNumber(int value);
std::string progressFileText(const ProgressRecord& record);
// nullopt unless the text is exactly four CR LF lines of 3, 144, 144 and 6
// numbers in the plain number form.
std::optional<ProgressRecord> parseProgressFile(std::string_view text);

// The 36 patches of a grid, each as its four colours in reading order, sorted:
// two grids with equal lists hold the same patches.
std::vector<SpareColours> patchesOf(const ColourGrid& grid);

// The record's board with its spare patch back in the hole.
ColourGrid withSpare(const ProgressRecord& record);

// A record one Up move from done: the hole at (11, 1), the patch above it holding
// the target's bottom-left patch, and the spare the target's patch at (9, 1).
ProgressRecord oneMoveFromDone(int quiltNumber, int points, int total, const ColourGrid& target);

}  // namespace tesselor::e2e

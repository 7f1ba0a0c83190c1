// How hard each quilt of a series plays, measured on the boards a player meets:
// fifty play-throughs from the first quilt, each started at another time of day,
// dealt exactly as the game deals them (the title's random blocks, then the deal
// of every quilt in turn from the same random sequence).
#pragma once

#include <vector>

#include "rules/board.h"

namespace tesselor {

inline constexpr int kMeasuredPlayThroughs = 50;
// The title sequence draws one colour for each of its 6 x 6 random blocks before
// the first quilt is dealt.
inline constexpr int kTitleDraws = 36;

// A new quilt as play starts: the deal, with the patch at row 11, column 1 taken
// out as the spare and the open patch there.
struct DealtBoard {
  ColourGrid board;
  PatchPosition open{11, 1};
  SpareColours spare{};
};

// The clock values (seconds since midnight) the measured play-throughs start at.
std::vector<float> measuredStartClocks();

// The first board of every quilt, in order, of a play-through whose random
// sequence the game seeded with `clock` and in which no quilt is resumed.
std::vector<DealtBoard> playThroughDeals(const std::vector<ColourGrid>& quilts, float clock);

// The fewest moves that could finish the board: every patch must travel at least
// its distance, in patches, to a target place of its kind, and no two patches
// share a place (the best matching, kind by kind); one move carries one patch
// one place. The place left over among the spare's kind is where the hole ends.
int lowerBoundMoves(const ColourGrid& target, const DealtBoard& dealt);

// The places of the target where a patch like `spare` belongs: where the hole may
// end for the quilt to be complete.
int sparePlaces(const ColourGrid& target, const SpareColours& spare);

// The fewest places any kind of patch has: with 1, some spare can end in one
// place only.
int fewestSparePlaces(const ColourGrid& quilt);

struct Spread {
  int median = 0;  // the lower middle of an even count
  int least = 0;
  int most = 0;
};
Spread spreadOf(std::vector<int> values);

struct QuiltMeasures {
  int kinds = 0;
  int fewestSparePlaces = 0;
  Spread lowerBound;
  Spread solverMoves;
};

// Every quilt of the series over the measured play-throughs. A board the solver
// cannot finish counts as -1 solver moves (a shipped quilt never has one).
std::vector<QuiltMeasures> measureSeries(const std::vector<ColourGrid>& quilts);

}  // namespace tesselor

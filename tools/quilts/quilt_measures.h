// How a quilt will play, measured before anyone plays it: how many kinds of
// patch it has, how many kinds appear only once (a spare of such a kind can end
// in one place only), and a lower bound of the moves a mix takes.
#pragma once

#include "rules/board.h"

namespace tesselor {

struct QuiltMeasures {
  int patchKinds = 0;
  int loneKinds = 0;        // kinds of patch that appear once in the quilt
  int lowerBoundMoves = 0;  // the average over the mixes measured, rounded
};

inline constexpr int kMeasuredMixes = 64;

// Mixes dealt as in play (from a fixed seed, so the figure never changes for a
// quilt), the spare taken at row 11, column 1. A mix's bound is the sum of each
// patch's distance, in patches, to a place of its kind, the patches of a kind
// matched to their places at the least total distance.
QuiltMeasures measureQuilt(const ColourGrid& quilt, int mixes = kMeasuredMixes);

// The points a new quilt is worth unless its maker says: 10 a kind of patch, as
// the shipped series grows, at most 999.
int suggestedPoints(const ColourGrid& quilt);

// The least total distance of one mix: board holds the deal with the spare's
// place taken out at `open`.
int mixLowerBound(const ColourGrid& quilt, const ColourGrid& board, PatchPosition open);

}  // namespace tesselor

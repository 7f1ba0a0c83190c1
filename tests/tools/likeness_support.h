// Measures of a quilt series as a player meets it: how alike two quilts look, and
// the patches that are hard to tell apart or to see.
//
// Two quilts look alike when many cells have the same colour in the same place,
// or when their patches are cut the same way (which cells of a patch share a
// colour) in the same places, whatever the colours. Both are taken at the best of
// the eight turns and mirrors of the second quilt, since a turned copy is still a
// copy.
#pragma once

#include <set>
#include <vector>

#include "rules/game_state.h"

namespace tesselor::testing {

// The quilt under its four quarter turns, each also mirrored left to right.
std::vector<ColourGrid> turnsAndMirrors(const ColourGrid& quilt);

// Share (0-1) of the 144 cells with the same colour in the same place.
double sameColourShare(const ColourGrid& a, const ColourGrid& b);

// Share (0-1) of patch places with the same cut, counting only places where at
// least one of the two patches has more than one colour: plain patches say
// nothing about a design. 0 when both quilts are plain patches only.
double sameCutShare(const ColourGrid& a, const ColourGrid& b);

// Colours that sit so close on many screens that a player takes one for the
// other: black beside blue or dark grey, dark blue beside dark grey, red beside
// brown, white beside yellow or light grey.
bool coloursClose(int a, int b);

// Kinds of patch that differ from another kind of the quilt in one cell only, and
// there by two close colours.
int cruelPatchKinds(const ColourGrid& quilt);

// Pairs of kinds of patch that differ only in close colours, in any number of
// cells: at a glance the two are one.
int closeColourPatchPairs(const ColourGrid& quilt);

// The quilt's ground: its commonest colour and the commonest colour of its 44
// outer cells (every colour tied for either).
std::set<int> groundColours(const ColourGrid& quilt);

// The colours that cover at least one cell in kMainColourShare: what a player
// takes for the quilt's palette.
inline constexpr int kMainColourShare = 8;
std::set<int> mainColours(const ColourGrid& quilt);

// Patches of the quilt all in the one colour.
int plainPatchesOf(const ColourGrid& quilt, int colour);

// Share (0-1) of the 44 outer cells, which meet the light grey frame, in light
// grey or white.
double paleEdgeShare(const ColourGrid& quilt);

}  // namespace tesselor::testing

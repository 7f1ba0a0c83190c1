// A quilt described in plain sentences, for whoever makes one: whether the game
// can play it from every mix (or what stops it), then how it will play as the
// first quilt of a series, by the series measures (kinds of patch, where the
// spare can end, the lower bound of the moves over the measured play-throughs). The
// studio shows them beside its grid; tesselor-quilts prints them for a quilt it
// makes from a picture.
#pragma once

#include <string>
#include <vector>

#include "tools/quilts/data_file_layout.h"

namespace tesselor {

struct QuiltReport {
  bool playable = false;
  std::vector<std::string> problems;  // what stops the game from playing it
  std::vector<std::string> measures;  // how it plays, when it is playable
};

QuiltReport reportQuilt(const QuiltLine& quilt);

// The same for a line of a data file.
QuiltReport reportQuiltLine(std::string_view line);

// "3 kinds of patch: an easy quilt".
std::string describePatchKinds(int kinds);

// The points a new quilt is worth unless its maker says: 10 a kind of patch, as
// the shipped series grows, at most 999.
int suggestedPoints(const ColourGrid& quilt);

}  // namespace tesselor

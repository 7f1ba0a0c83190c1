// The series measures: turns and mirrors, cell and cut likeness, close colours.
#include "tests/tools/likeness_support.h"

#include <algorithm>
#include <array>
#include <set>

#include "console/colours.h"
#include "rules/board.h"

namespace tesselor::testing {
namespace {

using Patch = SpareColours;

std::vector<Patch> patchesOf(const ColourGrid& quilt) {
  std::vector<Patch> patches;
  for (int row = 1; row < kGridSize; row += 2)
    for (int column = 1; column < kGridSize; column += 2)
      patches.push_back(readPatch(quilt, {row, column}));
  return patches;
}

// Which cells share a colour: each colour numbered by its first cell.
Patch cutOf(const Patch& patch) {
  Patch cut{};
  for (int cell = 0; cell < 4; ++cell) {
    int first = 0;
    while (patch[first] != patch[cell]) ++first;
    cut[cell] = first;
  }
  return cut;
}

bool plain(const Patch& cut) {
  return cut == Patch{0, 0, 0, 0};
}

ColourGrid quarterTurn(const ColourGrid& quilt) {
  ColourGrid turned;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      turned.at(column, kGridSize + 1 - row) = quilt.at(row, column);
  return turned;
}

ColourGrid mirrored(const ColourGrid& quilt) {
  ColourGrid mirror;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      mirror.at(row, kGridSize + 1 - column) = quilt.at(row, column);
  return mirror;
}

double cutShareInPlace(const ColourGrid& a, const ColourGrid& b) {
  std::vector<Patch> first = patchesOf(a), second = patchesOf(b);
  int counted = 0, alike = 0;
  for (std::size_t place = 0; place < first.size(); ++place) {
    Patch cutA = cutOf(first[place]), cutB = cutOf(second[place]);
    if (plain(cutA) && plain(cutB)) continue;
    ++counted;
    alike += cutA == cutB;
  }
  return counted == 0 ? 0.0 : static_cast<double>(alike) / counted;
}

}  // namespace

std::vector<ColourGrid> turnsAndMirrors(const ColourGrid& quilt) {
  std::vector<ColourGrid> all;
  ColourGrid turned = quilt;
  for (int turn = 0; turn < 4; ++turn) {
    all.push_back(turned);
    all.push_back(mirrored(turned));
    turned = quarterTurn(turned);
  }
  return all;
}

double sameColourShare(const ColourGrid& a, const ColourGrid& b) {
  double best = 0;
  for (const ColourGrid& other : turnsAndMirrors(b)) {
    int same = 0;
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column)
        same += a.at(row, column) == other.at(row, column);
    best = std::max(best, same / double(kGridSize * kGridSize));
  }
  return best;
}

double sameCutShare(const ColourGrid& a, const ColourGrid& b) {
  double best = 0;
  for (const ColourGrid& other : turnsAndMirrors(b))
    best = std::max(best, cutShareInPlace(a, other));
  return best;
}

bool coloursClose(int a, int b) {
  auto pair = std::minmax(a, b);
  static const std::set<std::pair<int, int>> close = {{kBlack, kBlue},
                                                      {kBlack, kDarkGrey},
                                                      {kRed, kBrown},
                                                      {kYellow, kWhite},
                                                      {kLightGrey, kWhite}};
  return close.count({pair.first, pair.second}) > 0;
}

int cruelPatchKinds(const ColourGrid& quilt) {
  std::vector<Patch> patches = patchesOf(quilt);
  std::set<Patch> kinds(patches.begin(), patches.end());
  int cruel = 0;
  for (const Patch& patch : kinds) {
    bool hasCloseTwin = std::any_of(kinds.begin(), kinds.end(), [&](const Patch& other) {
      int differing = 0, closeCells = 0;
      for (int cell = 0; cell < 4; ++cell) {
        if (patch[cell] == other[cell]) continue;
        ++differing;
        closeCells += coloursClose(patch[cell], other[cell]);
      }
      return differing == 1 && closeCells == 1;
    });
    cruel += hasCloseTwin;
  }
  return cruel;
}

int plainPatchesOf(const ColourGrid& quilt, int colour) {
  std::vector<Patch> patches = patchesOf(quilt);
  return static_cast<int>(
      std::count(patches.begin(), patches.end(), Patch{colour, colour, colour, colour}));
}

double paleEdgeShare(const ColourGrid& quilt) {
  int pale = 0, edge = 0;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column) {
      if (row != 1 && row != kGridSize && column != 1 && column != kGridSize) continue;
      ++edge;
      int colour = quilt.at(row, column);
      pale += colour == kLightGrey || colour == kWhite;
    }
  return static_cast<double>(pale) / edge;
}

}  // namespace tesselor::testing

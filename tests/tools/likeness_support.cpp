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

// Steps of two cut the 12 by 12 cells into 36 patches that do not overlap, listed row by row. The
// same index means the same place in any two quilts, which cutShareInPlace relies on.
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
    // The search ends at the cell itself at the latest. Colours 7, 3, 7, 3 give the cut 0, 1, 0,
    // 1, and so do 3, 7, 3, 7: the cut keeps the pattern and drops the colours.
    int first = 0;
    while (patch[first] != patch[cell]) ++first;
    cut[cell] = first;
  }
  return cut;
}

// Expects the result of cutOf, not a patch of colours: four cells of colour 5 are plain, but only
// their cut is all zeros.
bool plain(const Patch& cut) {
  return cut == Patch{0, 0, 0, 0};
}

// Clockwise: row 1, column 1 goes to row 1, column 12, and the top row becomes the right-hand
// column.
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

// Places where both patches are plain are left out, or shared plain ground would pass for
// likeness. If 20 of the 36 are plain in both and 4 of the other 16 have equal cuts, the share is
// 0.25. With nothing left to compare it is 0, which also avoids a division by zero.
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

// Four quarter turns, each with its mirror image, are all eight ways to lay the square. The first
// entry is the quilt as it came.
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

// Turning only b is enough, since turning a as well would just repeat the same pairings. The best
// position counts: 72 equal cells of 144 give 0.5.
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

// Turns and mirrors take whole patches to whole patches, because 13 minus the column sends columns
// 1 and 2 to 12 and 11. The cuts can therefore still be compared place by place.
double sameCutShare(const ColourGrid& a, const ColourGrid& b) {
  double best = 0;
  for (const ColourGrid& other : turnsAndMirrors(b))
    best = std::max(best, cutShareInPlace(a, other));
  return best;
}

bool coloursClose(int a, int b) {
  // Sorting the two makes the order of the arguments irrelevant, but each entry of the table must
  // then have its lower colour number first or it would never match. Equal colours are not in the
  // table, so callers test for equality themselves.
  auto pair = std::minmax(a, b);
  static const std::set<std::pair<int, int>> close = {{kBlack, kBlue},    {kBlack, kDarkGrey},
                                                      {kBlue, kDarkGrey}, {kRed, kBrown},
                                                      {kYellow, kWhite},  {kLightGrey, kWhite}};
  return close.count({pair.first, pair.second}) > 0;
}

// Counts the different patches that have a twin differing in exactly one cell, and there by a
// close colour. A patch is not its own twin, as it differs in no cell. Both halves of a pair
// count, so two patches alike but for one black or blue cell give 2.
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

// Looser than cruelPatchKinds: any number of cells may differ as long as each difference is a
// close one. A plain black and a plain blue patch differ in all four cells and count here, but not
// there. Starting b after a counts each pair once.
int closeColourPatchPairs(const ColourGrid& quilt) {
  std::vector<Patch> patches = patchesOf(quilt);
  std::set<Patch> kindSet(patches.begin(), patches.end());
  std::vector<Patch> kinds(kindSet.begin(), kindSet.end());
  int pairs = 0;
  for (std::size_t a = 0; a < kinds.size(); ++a)
    for (std::size_t b = a + 1; b < kinds.size(); ++b) {
      bool allClose = true;
      for (int cell = 0; cell < 4; ++cell)
        allClose = allClose && (kinds[a][cell] == kinds[b][cell] ||
                                coloursClose(kinds[a][cell], kinds[b][cell]));
      pairs += allClose;
    }
  return pairs;
}

// Repeats count here, unlike in the two measures above, which look at each kind of patch once.
int plainPatchesOf(const ColourGrid& quilt, int colour) {
  std::vector<Patch> patches = patchesOf(quilt);
  return static_cast<int>(
      std::count(patches.begin(), patches.end(), Patch{colour, colour, colour, colour}));
}

namespace {

bool onEdge(int row, int column) {
  return row == 1 || row == kGridSize || column == 1 || column == kGridSize;
}

// Cells of each colour, of the whole quilt or of its edge only.
std::vector<int> cellsOfEachColour(const ColourGrid& quilt, bool edgeOnly) {
  std::vector<int> cells(kColourCount, 0);
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      if (!edgeOnly || onEdge(row, column)) ++cells[quilt.at(row, column) % kColourCount];
  return cells;
}

}  // namespace

// Joins the commonest colours of the whole quilt with those of its edge. Colours that tie for most
// all go in, so the set can hold several. The highest count is at least 1, so a colour the quilt
// lacks never gets in.
std::set<int> groundColours(const ColourGrid& quilt) {
  std::set<int> grounds;
  for (bool edgeOnly : {false, true}) {
    const std::vector<int> cells = cellsOfEachColour(quilt, edgeOnly);
    const int most = *std::max_element(cells.begin(), cells.end());
    for (int colour = 0; colour < kColourCount; ++colour)
      if (cells[colour] == most) grounds.insert(colour);
  }
  return grounds;
}

std::set<int> mainColours(const ColourGrid& quilt) {
  const std::vector<int> cells = cellsOfEachColour(quilt, false);
  std::set<int> main;
  // Multiplying instead of dividing keeps the test in whole numbers, with no rounding at the
  // limit. Were kMainColourShare 10, 15 cells would do (150 against 144) and 14 would not (140).
  for (int colour = 0; colour < kColourCount; ++colour)
    if (cells[colour] * kMainColourShare >= kGridSize * kGridSize) main.insert(colour);
  return main;
}

// A corner is visited once, so the edge has 44 cells and the divisor cannot be zero; 11 pale ones
// give 0.25.
double paleEdgeShare(const ColourGrid& quilt) {
  int pale = 0, edge = 0;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column) {
      if (!onEdge(row, column)) continue;
      ++edge;
      int colour = quilt.at(row, column);
      pale += colour == kLightGrey || colour == kWhite;
    }
  return static_cast<double>(pale) / edge;
}

}  // namespace tesselor::testing

// The patch rules shared by the quilt compiler and the quilt checker.
#include "tools/quilts/patch_rules.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace tesselor {
namespace {

using Patch = SpareColours;

// Every patch position of the quilt, grouped by patch, in reading order.
std::map<Patch, std::vector<PatchPosition>> groupPatches(const ColourGrid& quilt) {
  std::map<Patch, std::vector<PatchPosition>> groups;
  for (int row = 1; row < kGridSize; row += 2)
    for (int column = 1; column < kGridSize; column += 2)
      groups[readPatch(quilt, {row, column})].push_back({row, column});
  return groups;
}

int patchSteps(PatchPosition from, PatchPosition to) {
  return (std::abs(from.row - to.row) + std::abs(from.column - to.column)) / 2;
}

}  // namespace

int countPatchKinds(const ColourGrid& quilt) {
  return static_cast<int>(groupPatches(quilt).size());
}

std::optional<PatchPosition> unsafeSpare(const ColourGrid& quilt) {
  auto groups = groupPatches(quilt);
  int repeatedKinds = 0;
  for (const auto& [patch, places] : groups)
    if (places.size() >= 2) ++repeatedKinds;

  std::optional<PatchPosition> first;
  for (const auto& [patch, places] : groups) {
    // Alike patches left on the board once this one is taken out as the spare:
    bool twinsLeft = places.size() >= 3 || repeatedKinds >= (places.size() == 2 ? 2 : 1);
    bool secondHomeFixes = places.size() == 2 && patchSteps(places[0], places[1]) % 2 == 0;
    if (twinsLeft || secondHomeFixes) continue;
    PatchPosition at = places.front();
    if (!first || at.row < first->row || (at.row == first->row && at.column < first->column))
      first = at;
  }
  return first;
}

}  // namespace tesselor

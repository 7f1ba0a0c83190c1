// What makes a quilt playable: its 2 x 2 patches, how many kinds of them there are,
// and whether every mix of them can be led back to the quilt.
#pragma once

#include <optional>

#include "rules/board.h"

namespace tesselor {

// The number of different patches (four colours, in place) in the quilt.
int countPatchKinds(const ColourGrid& quilt);

// A patch that, when the mix takes it out as the spare, leaves boards that can
// never be finished; nullopt when every mix can be finished. A board can always be
// finished when two of its patches are alike, because swapping which of them goes
// where fixes the sliding puzzle's parity. With all 35 different, only a second
// target place for the spare, an even number of patch steps from the first, can
// fix it; otherwise half of all mixes are lost.
std::optional<PatchPosition> unsafeSpare(const ColourGrid& quilt);

}  // namespace tesselor

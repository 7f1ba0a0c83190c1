// Mixing: the board is a permutation of the target's patches, drawn from the
// random sequence row first, with the caption as the only thing shown.
#include "game/mixing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/game/play_screen_fixture.h"

namespace tesselor::testing {
namespace {

// The console's random sequence worked out on its own, in whole numbers: the
// patch start is floor(6x / 2^24) * 2 + 1 for the state x after each step.
class ReferenceSequence {
 public:
  explicit ReferenceSequence(std::uint32_t state) : x_(state) {}
  int nextPatchStart() {
    // The product is taken in 64 bits because state and multiplier are each just under 2^24 and
    // would overflow 32. The remainder keeps the state below 2^24; from state 0 the first step
    // gives 12820163.
    x_ = static_cast<std::uint32_t>((std::uint64_t{x_} * 16598013u + 12820163u) % 16777216u);
    // Multiplying by 6 and dropping 24 bits gives 0 to 5, then doubling plus one gives an odd
    // patch start from 1 to 11. State 12820163 gives 4, so start 9.
    return static_cast<int>((std::uint64_t{x_} * 6) >> 24) * 2 + 1;
  }
  std::uint32_t state() const { return x_; }

 private:
  std::uint32_t x_;
};

// The sequence is passed by reference, so the caller can read how far it advanced, including draws
// spent on patches already used.
ColourGrid referenceMix(const ColourGrid& target, ReferenceSequence& sequence, bool rowFirst) {
  ColourGrid board;
  // Indexed directly by 1-based patch starts, hence 13 entries a side with just the odd ones in
  // use.
  bool used[13][13] = {};
  for (int row = 1; row <= 11; row += 2) {
    for (int column = 1; column <= 11; column += 2) {
      int s = 0, t = 0;
      // A pair already used costs two fresh numbers. Drawing into separate statements fixes their
      // order; rowFirst then decides merely which of them is the row.
      do {
        const int first = sequence.nextPatchStart();
        const int second = sequence.nextPatchStart();
        s = rowFirst ? first : second;
        t = rowFirst ? second : first;
      } while (used[s][t]);
      used[s][t] = true;
      setPatch(board, row, column, patchAt(target, s, t));
    }
  }
  return board;
}

// Sorting discards position, so two grids compare equal when they hold the same patches the same
// number of times.
std::vector<Patch> sortedPatches(const ColourGrid& grid) {
  std::vector<Patch> patches;
  for (int row = 1; row <= 11; row += 2)
    for (int column = 1; column <= 11; column += 2) patches.push_back(patchAt(grid, row, column));
  std::sort(patches.begin(), patches.end());
  return patches;
}

GameState newQuilt(const ColourGrid& target) {
  GameState state;
  state.patchSize = 2;
  state.target = target;
  state.openPatch = {11, 1};
  return state;
}

TEST(MixBoard, LaysEveryTargetPatchExactlyOnceAndShowsOnlyTheCaption) {
  PlayConsole pc;
  GameState state = newQuilt(distinctQuilt());
  mixBoard(pc.console, state);

  EXPECT_EQ(sortedPatches(state.board), sortedPatches(state.target));
  EXPECT_NE(state.board, state.target);
  for (int row = 1; row <= 11; row += 2) {
    for (int column = 1; column <= 11; column += 2) {
      EXPECT_TRUE(state.usedCells.taken({row, column})) << row << "," << column;
    }
  }
  EXPECT_EQ(rowSlice(pc.screen, 12, 28, 6), "MIXING");
  for (int row = 1; row <= 12; ++row)
    for (int column = 1; column <= 12; ++column)
      EXPECT_EQ(boardColourShown(pc.screen, row, column), -1);
}

TEST(MixBoard, TargetOfEqualPatchesComesBackUnchanged) {
  PlayConsole pc;
  ColourGrid target;
  // With equal patches the permutation cannot show, so a difference here would mean cells were
  // swapped inside a patch.
  for (int row = 1; row <= 11; row += 2)
    for (int column = 1; column <= 11; column += 2) setPatch(target, row, column, {3, 9, 12, 1});
  GameState state = newQuilt(target);
  mixBoard(pc.console, state);
  EXPECT_EQ(state.board, target);
}

TEST(MixBoard, FollowsTheRandomSequenceWithTheRowDrawnFirst) {
  for (float seed : {-1.0f, 0.0f, 43200.25f, 86399.99f}) {  // -1: the unseeded start
    SCOPED_TRACE(seed);
    PlayConsole pc;
    if (seed >= 0) pc.base.random.seed(seed);
    // Both references must copy the state before mixBoard, which advances it.
    ReferenceSequence rowFirst(pc.base.random.state());
    ReferenceSequence columnFirst(pc.base.random.state());
    GameState state = newQuilt(distinctQuilt());

    mixBoard(pc.console, state);

    EXPECT_EQ(state.board, referenceMix(state.target, rowFirst, true));
    EXPECT_EQ(pc.base.random.state(), rowFirst.state());  // every retry took two numbers
    // Swapping the roles of the draws gives another board, which shows the comparison above really
    // depends on the order.
    EXPECT_NE(state.board, referenceMix(state.target, columnFirst, false));
  }
}

TEST(MixBoard, SameSequenceGivesTheSameBoard) {
  auto mixedWithSeed = [](float seed) {
    PlayConsole pc;
    pc.base.random.seed(seed);
    GameState state = newQuilt(distinctQuilt());
    mixBoard(pc.console, state);
    return state.board;
  };
  EXPECT_EQ(mixedWithSeed(3600.5f), mixedWithSeed(3600.5f));
  EXPECT_NE(mixedWithSeed(3600.5f), mixedWithSeed(40000.75f));
}

}  // namespace
}  // namespace tesselor::testing

// Hints: with hints on, H blinks the patch the solver's next move slides, for
// about a second, with no tone and nothing changed; following every hint
// finishes the quilt; the hints and moves are counted for the quilt's record.
#include "game/hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/move_loop.h"
#include "game/play_aids.h"
#include "solver/solver.h"
#include "tests/game/play_screen_fixture.h"

namespace tesselor::testing {
namespace {

const std::string kUpKey = extendedKey(kScanUp);
const std::string kRightKey = extendedKey(kScanRight);

// The finished quilt with its hole at (11, 1), then walked away from home.
GameState mixedByMoves(const std::vector<Direction>& walk) {
  GameState state = stateInPlay(distinctQuilt(), distinctQuilt(), 11, 1);
  PatchPosition open = state.openPatch;
  for (Direction direction : walk) slideOpenPatch(state.board, open, direction);
  state.openPatch = open;
  return state;
}

const std::vector<Direction> kWalk{Direction::Up,    Direction::Right, Direction::Right,
                                   Direction::Up,    Direction::Left,  Direction::Down,
                                   Direction::Right, Direction::Up,    Direction::Up};

Direction solversFirstMove(const GameState& state) {
  auto moves = solveBoard(state.target, state.board, state.openPatch.row, state.openPatch.column,
                          state.spareColours);
  EXPECT_TRUE(moves && !moves->empty());
  return moves->front();
}

bool blinks(const TextScreen& screen, int row, int column) {
  return screen.cell(kPictureOriginRow + row, kBoardOriginColumn + column).attribute.blink;
}

TEST(Hint, BlinksThePatchTheSolversNextMoveSlidesForAboutASecond) {
  PlayConsole pc;
  GameState state = mixedByMoves(kWalk);
  showInPlay(pc.screen, state);
  const TextScreen shownBefore = pc.screen;
  const GameState before = state;
  const PatchPosition patch = *neighbourPatch(state.openPatch, solversFirstMove(state));
  PlayAids aids(true);
  pc.keys.type("H");
  pc.keys.type("q");

  EXPECT_EQ(runMoveLoop(pc.console, state, &aids), MoveLoopEnd::Quit);

  // What the player saw during the pauses: that patch blinking in its own colours.
  ASSERT_EQ(pc.longPauses, kHintBlinkPauses);
  ASSERT_FALSE(pc.presenter.frames.empty());
  const TextScreen& blinking = pc.presenter.frames.front();
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      const bool inPatch = row >= patch.row && row <= patch.row + 1 && column >= patch.column &&
                           column <= patch.column + 1;
      EXPECT_EQ(blinks(blinking, row, column), inPatch) << row << "," << column;
      EXPECT_EQ(boardColourShown(blinking, row, column), state.board.at(row, column));
    }
  }
  // Then steady again, nothing moved, no tone, and the hint counted.
  expectSameScreen(pc.screen, shownBefore);
  EXPECT_EQ(state.board, before.board);
  EXPECT_EQ(state.openPatch, before.openPatch);
  EXPECT_TRUE(pc.tones.empty());
  EXPECT_EQ(aids.tally().hints, 1);
}

// Without the option H is a key like any other: the low beep and nothing else.
TEST(Hint, WithHintsOffHIsAnyOtherKey) {
  for (const std::string key : {"H", "h"}) {
    SCOPED_TRACE(key);
    PlayConsole pc;
    GameState state = mixedByMoves(kWalk);
    showInPlay(pc.screen, state);
    const TextScreen shownBefore = pc.screen;
    PlayAids aids(false);
    pc.keys.type(key);
    pc.keys.type("q");
    EXPECT_EQ(runMoveLoop(pc.console, state, &aids), MoveLoopEnd::Quit);
    expectSameScreen(pc.screen, shownBefore);
    EXPECT_EQ(pc.tones, std::vector<Tone>{toneOf(300, 4)});
    EXPECT_EQ(pc.longPauses, 0);
    EXPECT_EQ(aids.tally().hints, 0);
  }
}

// The player presses H before every move and plays what it shows: the quilt is
// finished, in no more moves than the first solve gave, with one hint a move.
// A move off the plan halfway is answered by a fresh plan that finishes too.
// A long walk that leaves every patch far from home (a fixed sequence, so the
// test is the same every run).
std::vector<Direction> longWalk() {
  std::vector<Direction> walk;
  unsigned state = 12345;
  for (int i = 0; i < 400; ++i) {
    state = state * 1103515245u + 12345u;
    walk.push_back(static_cast<Direction>((state >> 16) % 4));
  }
  return walk;
}

TEST(Hint, FollowingTheHintsFinishesTheQuilt) {
  for (bool strayHalfway : {false, true}) {
    SCOPED_TRACE(strayHalfway);
    PlayConsole pc;
    GameState state = mixedByMoves(longWalk());
    const std::size_t planned = solveBoard(state.target, state.board, state.openPatch.row,
                                           state.openPatch.column, state.spareColours)
                                    ->size();
    HintPlan plan;
    bool matched = false;
    std::size_t moves = 0;
    for (; moves < 4 * planned && !matched; ++moves) {
      std::optional<Direction> hint = plan.next(state);
      ASSERT_TRUE(hint.has_value());
      PatchPosition open = state.openPatch;
      const bool stray = strayHalfway && moves == planned / 2;
      if (stray) hint = *hint == Direction::Up ? Direction::Down : Direction::Up;
      if (!slideOpenPatch(state.board, open, *hint)) continue;
      state.openPatch = open;
      matched = matchesOutsideOpenPatch(state.board, state.target, open);
    }
    EXPECT_TRUE(matched);
    if (!strayHalfway) {
      EXPECT_EQ(moves, planned);
    }
  }
}

// The page's toggle is asked at every H: off, H is any other key; on, a hint.
TEST(Hint, HintsTurnedOnAndOffInPlayAreAskedAtEveryH) {
  PlayConsole pc;
  GameState state = mixedByMoves(kWalk);
  showInPlay(pc.screen, state);
  bool on = false;
  PlayAids aids;
  aids.askHintsOf([&on] { return on; });
  pc.keys.type("H");
  pc.keys.type("q");
  EXPECT_EQ(runMoveLoop(pc.console, state, &aids), MoveLoopEnd::Quit);
  EXPECT_EQ(pc.tones, std::vector<Tone>{toneOf(300, 4)});
  on = true;
  pc.keys.type("H");
  pc.keys.type("q");
  EXPECT_EQ(runMoveLoop(pc.console, state, &aids), MoveLoopEnd::Quit);
  EXPECT_EQ(pc.tones.size(), 1u);
  EXPECT_EQ(aids.tally().hints, 1);
  EXPECT_EQ(pc.longPauses, kHintBlinkPauses);
}

TEST(Hint, NoneForABoardThatAlreadyMatches) {
  PlayConsole pc;
  GameState state = mixedByMoves({});
  showInPlay(pc.screen, state);
  const TextScreen shownBefore = pc.screen;
  PlayAids aids(true);
  pc.keys.type("h");
  pc.keys.type("q");
  EXPECT_EQ(runMoveLoop(pc.console, state, &aids), MoveLoopEnd::Quit);
  expectSameScreen(pc.screen, shownBefore);
  EXPECT_TRUE(pc.tones.empty());
  EXPECT_EQ(aids.tally().hints, 0);
}

// Moves count, bumps at the edge do not; the time runs from the first move, also
// across midnight, when the clock starts again at 0.
TEST(PlayAidsTally, CountsMovesButNotBumpsAndTimesFromTheFirstMove) {
  struct Case {
    float firstMove, match;
    int seconds;
  };
  for (const Case c : {Case{100, 160.4f, 60}, Case{86390, 10, 20}}) {
    SCOPED_TRACE(c.firstMove);
    PlayConsole pc;
    float now = c.firstMove;
    Console console = pc.console;
    console.clock = [&now] { return now; };
    GameState state = mixedByMoves({Direction::Up});  // the hole on the left edge
    PlayAids aids(true);
    for (const std::string& key : {extendedKey(kScanLeft), kUpKey, kRightKey, std::string("q")})
      pc.keys.type(key);
    EXPECT_EQ(runMoveLoop(console, state, &aids), MoveLoopEnd::Quit);
    EXPECT_EQ(aids.tally().moves, 2);
    EXPECT_EQ(aids.tallyAt(c.match).seconds, c.seconds);
  }
}

}  // namespace
}  // namespace tesselor::testing

// Playing a quilt: the new quilt as mixed, the last moves of a solve to "MATCH!"
// and on to the next quilt, the bump at the edges, giving up, the Enter-only prompt and
// the sound switch.
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "rules/board.h"
#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"

namespace tesselor::e2e {
namespace {

constexpr int kRed = 4;
constexpr int kDarkGrey = 8;
constexpr int kLightGrey = 7;

using PlayTest = GameTest;

bool statusShows(const TerminalSession& game, int quiltNumber, int points) {
  return showsText(game, 1, 9, " " + std::to_string(quiltNumber) + " ") &&
         showsText(game, 1, 21, formatted(points, 3));
}

TEST_F(PlayTest, NewQuiltShowsTheTargetAndItsPatchesMixedWithTheHoleBottomLeft) {
  TerminalSession& game = startPlaying();
  const auto play = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(play) << game.dump();
  EXPECT_EQ(play->target, quilt(1).target);
  EXPECT_EQ(play->openRow, 11);
  EXPECT_EQ(play->openCol, 1);
  EXPECT_EQ(patchesOf(withSpareInPlace(*play)), patchesOf(play->target));
  EXPECT_TRUE(statusShows(game, 1, quilt(1).points)) << game.dump();
  EXPECT_EQ(game.model().text(1, 37, 4), "    ") << "no total before the first match";
  EXPECT_TRUE(showsText(game, 23, 1, kMoveInstruction));
  EXPECT_EQ(game.model().foreground(1, 2), kDarkGrey);
  EXPECT_EQ(game.model().background(1, 2), kLightGrey);
}

// A finished quilt with its spare patch out at (11, 1), and its open patch led
// away along `away` by the game's own move rule: the save of a quilt a few
// moves from done. A whole solution of a mixed quilt is the solver's tests' to
// play.
ProgressRecord ledAway(const Quilt& quilt, int number, const std::vector<Direction>& away) {
  ProgressRecord record;
  record.quiltNumber = number;
  record.quiltPoints = quilt.points;
  record.target = quilt.target;
  record.board = quilt.target;
  tesselor::PatchPosition open{11, 1};
  record.spare = readPatch(record.board, open);
  clearPatch(record.board, open);
  for (Direction step : away) slideOpenPatch(record.board, open, step);
  record.openRow = open.row;
  record.openCol = open.column;
  return record;
}

// By the game's rule, the moves back finish the quilt on the last of them only.
bool matchesOnTheLastMoveOnly(const ProgressRecord& record, const std::vector<Direction>& moves) {
  ColourGrid board = record.board;
  tesselor::PatchPosition open{record.openRow, record.openCol};
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (!slideOpenPatch(board, open, moves[i])) return false;
    if (matchesOutsideOpenPatch(board, record.target, open) != (i + 1 == moves.size()))
      return false;
  }
  return true;
}

// The shipped series.
constexpr int kQuiltCount = 50;

struct FewMovesFromDone {
  ProgressRecord saved;
  std::vector<Direction> back;
};

// The first shipped quilt, and the first way away of a few moves up and right,
// whose way back matches on its last move only: on a quilt of a few large
// areas, look-alike patches can make the board match sooner.
template <class QuiltOf>
std::optional<FewMovesFromDone> fewMovesFromDone(const QuiltOf& quilt) {
  for (int number = 1; number <= kQuiltCount; ++number) {
    for (unsigned pattern = 0; pattern < 1u << 6; ++pattern) {
      std::vector<Direction> away;
      for (int bit = 0; bit < 6; ++bit)
        away.push_back(pattern >> bit & 1 ? Direction::Up : Direction::Right);
      std::vector<Direction> back;
      for (auto step = away.rbegin(); step != away.rend(); ++step) back.push_back(opposite(*step));
      const ProgressRecord saved = ledAway(quilt(number), number, away);
      if (matchesOnTheLastMoveOnly(saved, back)) return FewMovesFromDone{saved, back};
    }
  }
  return std::nullopt;
}

SessionOptions withSave(const std::string& save) {
  SessionOptions options = gameOptions();
  options.files.emplace_back(kProgressName, save);
  return options;
}

TEST_F(PlayTest, SolvedQuiltMatchesScoresAndEnterBringsTheNextQuilt) {
  const auto start = fewMovesFromDone([&](int n) -> const Quilt& { return quilt(n); });
  ASSERT_TRUE(start) << "no shipped quilt can be led away and back";
  const ProgressRecord& saved = start->saved;
  const int number = saved.quiltNumber;
  ASSERT_LT(number, kQuiltCount) << "the next quilt is this one's successor";
  TerminalSession& game = startPlaying(withSave(progressFileText(saved)));
  const auto play = readPlayScreen(game.model(), PatchPosition{saved.openRow, saved.openCol});
  ASSERT_TRUE(play) << game.dump();
  EXPECT_EQ(play->board, saved.board);

  e2e::play(game, start->back);
  // Each move takes its pause; allow it many times over.
  const auto allowed = std::chrono::milliseconds(500 * start->back.size()) + 5s;
  ASSERT_TRUE(game.waitFor([&] { return quiltPromptShown(game); }, allowed)) << game.dump();
  const ModelScreen model = game.model();
  EXPECT_EQ(model.text(kMessageRow, kMatchColumn, 6), kMatchMessage);
  EXPECT_EQ(model.foreground(kMessageRow, kMatchColumn), kRed);
  EXPECT_FALSE(model.blink(kMessageRow, kMatchColumn)) << "the message ends in steady red";
  EXPECT_EQ(model.text(1, 37, 4), formatted(quilt(number).points, 4));
  EXPECT_EQ(readGrid(model, kBoardTop, kBoardLeft), quilt(number).target) << "the hole is filled";
  for (int cell = 0; cell < 4; ++cell)
    EXPECT_EQ(model.cellColour(kSpareTop + cell / 2, kSpareLeft + cell % 2), 0);
  EXPECT_EQ(model.text(23, 1, 40), std::string(40, ' '));
  EXPECT_EQ(model.foreground(25, 3), kDarkGrey);
  EXPECT_EQ(model.background(25, 1), kLightGrey);

  game.enter();
  ASSERT_TRUE(game.waitFor([&] {
    return playReady(game) && statusShows(game, number + 1, quilt(number + 1).points);
  })) << game.dump();
  EXPECT_EQ(game.model().text(1, 37, 4), formatted(quilt(number).points, 4));
  EXPECT_EQ(game.model().text(kMessageRow, 1, 40), std::string(40, ' '));
  const auto next = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(next) << game.dump();
  EXPECT_EQ(next->target, quilt(number + 1).target);
}

// From the bottom-left corner down and left lead off the board: nothing may
// change, not even the instruction line that a real move removes. The Up after
// them shows that they were read.
TEST_F(PlayTest, ArrowsOffTheBoardChangeNothing) {
  TerminalSession& game = startPlaying();
  const auto start = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(start) << game.dump();
  const auto screen = game.model().snapshot();
  game.press(ArrowKey::Down);
  game.press(ArrowKey::Left);
  game.waitForQuiet(300ms);
  EXPECT_TRUE(game.model().snapshot() == screen) << game.dump();

  game.press(ArrowKey::Up);
  std::optional<PlayScreen> moved;
  ASSERT_TRUE(game.waitFor([&] {
    moved = readPlayScreen(game.model());
    return showsText(game, 23, 1, std::string(40, ' ')) && moved && moved->openRow == 9;
  })) << game.dump();
  EXPECT_EQ(moved->openCol, 1);
  EXPECT_EQ(moved->board.at(11, 1), start->board.at(9, 1));
  EXPECT_EQ(moved->board.at(12, 2), start->board.at(10, 2));
}

// Frame 1 shows the patch half way, one cell into the hole; frame 2 a pause
// later shows it whole in its new place.
TEST_F(PlayTest, AMoveSlidesThePatchInTwoFrames) {
  TerminalSession& game = startPlaying();
  const auto start = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(start) << game.dump();
  const ColourGrid& b = start->board;
  auto boardCell = [&](int row, int column) {
    return game.model().cellColour(kBoardTop + row - 1, kBoardLeft + column - 1);
  };
  auto halfWay = [&] {
    for (int column = 1; column <= 2; ++column) {
      if (boardCell(9, column) != 0 || boardCell(10, column) != b.at(9, column) ||
          boardCell(11, column) != b.at(10, column) || boardCell(12, column) != 0)
        return false;
    }
    return true;
  };
  auto whole = [&] {
    for (int column = 1; column <= 2; ++column) {
      if (boardCell(9, column) != 0 || boardCell(10, column) != 0 ||
          boardCell(11, column) != b.at(9, column) || boardCell(12, column) != b.at(10, column))
        return false;
    }
    return true;
  };
  const auto pressed = TerminalSession::Clock::now();
  game.press(ArrowKey::Up);
  ASSERT_TRUE(game.waitFor(halfWay)) << game.dump();
  const auto firstFrame = TerminalSession::Clock::now();
  ASSERT_TRUE(game.waitFor(whole)) << game.dump();
  EXPECT_GE(TerminalSession::Clock::now() - firstFrame, 30ms) << "no pause between the frames";
  // The pause starts after the key came, so the last frame can never be
  // sooner than a whole pause after it.
  EXPECT_GE(game.lastOutputTime() - pressed, 50ms) << "the pause was cut short";
}

TEST_F(PlayTest, SkipKeyGivesUpWithNoMatchAndNoPoints) {
  TerminalSession& game = startPlaying();
  const auto start = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(start) << game.dump();
  game.type(">");
  ASSERT_TRUE(game.waitFor([&] { return quiltPromptShown(game); })) << game.dump();
  const ModelScreen model = game.model();
  EXPECT_EQ(model.text(kMessageRow, kNoMatchColumn, 8), kNoMatchMessage);
  EXPECT_EQ(model.foreground(kMessageRow, kNoMatchColumn), kRed);
  EXPECT_FALSE(model.blink(kMessageRow, kNoMatchColumn));
  EXPECT_EQ(model.text(1, 37, 4), "    ");
  for (int cell = 0; cell < 4; ++cell)
    EXPECT_EQ(model.cellColour(kSpareTop + cell / 2, kSpareLeft + cell % 2), start->spare[cell])
        << "the spare patch stays beside the board";
}

TEST_F(PlayTest, OnlyEnterLeavesTheQuiltPrompt) {
  TerminalSession& game = startPlaying();
  game.type(">");
  ASSERT_TRUE(game.waitFor([&] { return quiltPromptShown(game); })) << game.dump();
  const auto prompt = game.model().snapshot();
  game.escape();
  game.waitForQuiet(200ms);
  game.type("qQ> s");
  game.press(ArrowKey::Up);
  game.press(ArrowKey::Left);
  game.waitForQuiet(300ms);
  EXPECT_TRUE(game.model().snapshot() == prompt) << game.dump();
  EXPECT_TRUE(game.running());

  game.enter();
  EXPECT_TRUE(game.waitFor([&] {
    return playReady(game) && statusShows(game, 2, quilt(2).points);
  })) << game.dump();
}

TEST_F(PlayTest, SoundSwitchShowsAndRemovesTheNotice) {
  TerminalSession& game = startPlaying();
  game.type("s");
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 2, 32, kSoundOffNotice); })) << game.dump();
  EXPECT_EQ(game.model().foreground(2, 32), kLightGrey);
  EXPECT_EQ(game.model().background(2, 32), 0);
  game.type("S");
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 2, 32, std::string(9, ' ')); }))
      << game.dump();
  EXPECT_EQ(game.model().background(2, 40), 0);
  game.type("s");
  EXPECT_TRUE(game.waitFor([&] { return showsText(game, 2, 32, kSoundOffNotice); }))
      << "the lower-case key switches both ways" << game.dump();
}

}  // namespace
}  // namespace tesselor::e2e

// The aids in the real game: --hints makes H blink the patch the solver would
// slide next and is remembered in TESLR.CFG; --marks shows each colour's mark on
// the target, the board and the spare; a finished quilt goes into TESLR.REC,
// which --records prints, and the save is never touched by it.
#include <csignal>
#include <set>

#include "console/colour_marks.h"
#include "solver/solver.h"
#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"
#include "tests/support/command_line_checks.h"
#include "tests/support/quilt_fixtures.h"

namespace tesselor::e2e {
namespace {

using AidsTest = GameTest;

constexpr const char* kOptionsName = "TESLR.CFG";
constexpr const char* kRecordsName = "TESLR.REC";

// Starts from the default session of the suite and replaces its whole argument list, so whatever a
// test passes here is all the game receives.
SessionOptions withArguments(std::vector<std::string> arguments) {
  SessionOptions options = gameOptions();
  options.arguments = std::move(arguments);
  return options;
}

// Row and column are board cells counted from 1, and cell (1, 1) lies exactly at (kBoardTop,
// kBoardLeft), hence the minus one on both.
bool blinks(const ModelScreen& model, int row, int column) {
  return model.blink(kBoardTop + row - 1, kBoardLeft + column - 1);
}

// The top-left cell of the patch beside (row, column) in the move's direction.
std::pair<int, int> patchMoved(int row, int column, Direction direction) {
  // Patches are two cells square, so the neighbour's top-left cell is two away: from (11, 1), Up
  // gives (9, 1) and Right gives (11, 3).
  switch (direction) {
    case Direction::Up:
      return {row - 2, column};
    case Direction::Down:
      return {row + 2, column};
    case Direction::Left:
      return {row, column - 2};
    case Direction::Right:
      return {row, column + 2};
  }
  // Reached only for a value outside the four directions; it keeps every path returning something.
  return {row, column};
}

TEST_F(AidsTest, WithHintsHBlinksThePatchTheSolverSlidesNextThenStopsAndItIsRemembered) {
  TerminalSession& game = startPlaying(withArguments({"--hints"}));
  // The position (11, 1) is passed in, not discovered, and the same pair goes to patchMoved below,
  // so the two must be changed together.
  const auto play = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(play) << game.dump();
  // The expected patch comes from running the solver on the position read off the screen, not from
  // a fixed answer, so a change of fixture quilt needs no new numbers here.
  const auto moves =
      solveBoard(play->target, play->board, play->openRow, play->openCol, play->spare);
  // Covers both an absent solution and an empty one, since moves->front() below is valid for
  // neither.
  ASSERT_TRUE(moves && !moves->empty());
  const auto [patchRow, patchColumn] = patchMoved(11, 1, moves->front());

  game.type("H");
  // Every call takes a new snapshot of the screen, which lets waitFor poll it. Cells are collected
  // row by row, and the vector comparison below depends on that order.
  auto blinkingCells = [&] {
    std::vector<std::pair<int, int>> cells;
    const ModelScreen model = game.model();
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column)
        if (blinks(model, row, column)) cells.emplace_back(row, column);
    return cells;
  };
  ASSERT_TRUE(game.waitFor([&] { return !blinkingCells().empty(); })) << game.dump();
  // The four cells of the patch in scan order. If the first move is Up, the patch is at (9, 1) and
  // the list is (9, 1), (9, 2), (10, 1), (10, 2). Comparing the full list also fails if any other
  // board cell blinks.
  const std::vector<std::pair<int, int>> expected{{patchRow, patchColumn},
                                                  {patchRow, patchColumn + 1},
                                                  {patchRow + 1, patchColumn},
                                                  {patchRow + 1, patchColumn + 1}};
  EXPECT_EQ(blinkingCells(), expected);
  // About a second later it stands steady again, and nothing has moved.
  ASSERT_TRUE(game.waitFor([&] { return blinkingCells().empty(); })) << game.dump();
  const auto after = readPlayScreen(game.model(), PatchPosition{11, 1});
  ASSERT_TRUE(after);
  EXPECT_EQ(after->board, play->board);
  ASSERT_TRUE(quitAndLeave(game)) << game.dump();
  // Read only once the game has been left. A missing file becomes empty text and fails the
  // comparison, and anything after the first three characters is free to differ.
  EXPECT_EQ(game.directory().read(kOptionsName).value_or("").substr(0, 3), " 1 ");

  // The next start, with no argument, still has the hints on.
  TerminalSession again([&] {
    // Sharing the first session's directory is what lets this one find the options file; its
    // arguments stay at the defaults.
    SessionOptions options = gameOptions();
    options.sharedDirectory = game.directory().path();
    return options;
  }());
  // The qualified name is needed because the fixture's own startPlaying would hide the namespace
  // function, which takes an existing session.
  ASSERT_TRUE(e2e::startPlaying(again)) << again.dump();
  // Lower case here and upper case above, so both forms of the key are covered.
  again.type("h");
  EXPECT_TRUE(again.waitFor([&] {
    const ModelScreen model = again.model();
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column)
        if (blinks(model, row, column)) return true;
    return false;
  })) << again.dump();
}

// A quilt of the fixture holds all 16 colours, so each mark shows on the target,
// on the board and (for the spare's colours) beside it.
void expectMarks(const ModelScreen& model, int top, int left, int rows, int columns,
                 std::set<int>& seen) {
  // The colour is read from the cell itself, so this proves only that letter and foreground suit
  // the background shown. Whether the background is right must be checked by the caller, who also
  // gets the distinct colours in seen.
  for (int row = top; row < top + rows; ++row) {
    for (int column = left; column < left + columns; ++column) {
      const int colour = model.background(row, column);
      const ColourMark mark = colourMark(colour);
      EXPECT_EQ(model.text(row, column, 1), std::string(1, mark.letter)) << row << "," << column;
      EXPECT_EQ(model.foreground(row, column), mark.foreground) << row << "," << column;
      seen.insert(colour);
    }
  }
}

TEST_F(AidsTest, WithMarksEveryColourShowsItsMarkOnTargetBoardAndSpare) {
  // Each model cell is two terminal columns wide at 80 columns and one at 40, so both drawings of
  // a mark are exercised.
  for (int columns : {80, 40}) {
    SCOPED_TRACE(columns);
    // The default data file is left out because the test adds its own below.
    SessionOptions options = gameOptions(false);
    options.arguments = {"--marks"};
    options.columns = columns;
    options.files.emplace_back(kQuiltDataName, testing::quiltDataText(50));
    TerminalSession game(options);
    ASSERT_TRUE(game.waitFor([&] { return titleWaiting(game); })) << game.dump();
    game.type(" ");
    ASSERT_TRUE(game.waitFor([&] { return playReady(game); }, 10s)) << game.dump();
    // All later checks share one snapshot, so drawing has to settle before it is taken.
    game.waitForQuiet(200ms);
    const ModelScreen model = game.model();
    EXPECT_EQ(model.scale(), columns == 80 ? 2 : 1);
    // The target as the file gives it, each cell its colour's letter.
    for (int row = 1; row <= kGridSize; ++row) {
      for (int column = 1; column <= kGridSize; ++column) {
        const int colour = testing::fixtureColour(1, row, column);
        EXPECT_EQ(model.background(kTargetTop + row - 1, kTargetLeft + column - 1), colour);
      }
    }
    // One set for each area, so a colour missing from the board cannot be hidden by its presence
    // on the target.
    std::set<int> target, board, spare;
    expectMarks(model, kTargetTop, kTargetLeft, kGridSize, kGridSize, target);
    expectMarks(model, kBoardTop, kBoardLeft, kGridSize, kGridSize, board);
    expectMarks(model, kSpareTop, kSpareLeft, 2, 2, spare);
    EXPECT_EQ(target.size(), 16u);
    EXPECT_EQ(board.size(), 16u);  // the hole is black, marked like any black
    // Four distinct colours in a two by two patch means no cell of the spare repeats another.
    EXPECT_EQ(spare.size(), 4u);
    // A wide cell is the letter and a blank on the same colour.
    if (columns == 80) {
      // Converts the model cell to its left terminal column; the blank half is the next column.
      const int row = model.terminalRow(kTargetTop);
      const int column = model.terminalColumn(kTargetLeft);
      const TerminalCell second = game.terminal().cell(row, column + 1);
      EXPECT_EQ(second.character, U' ');
      EXPECT_EQ(second.background, game.terminal().cell(row, column).background);
    }
  }
}

TEST_F(AidsTest, AFinishedQuiltIsRecordedAndPrintedAndTheSaveIsLeftAlone) {
  const std::string save = progressFileText(oneMoveFromDone(7, 70, 500, quilt(7).target));
  SessionOptions options = underFakeTime(gameOptions(), "+0 x10");
  options.files.emplace_back(kProgressName, save);
  TerminalSession& game = startPlaying(options);
  game.press(ArrowKey::Up);
  ASSERT_TRUE(game.waitFor([&] { return quiltPromptShown(game); })) << game.dump();
  // The prompt and the records file are awaited separately, so the test does not assume which
  // comes first.
  ASSERT_TRUE(game.waitFor([&] { return game.directory().read(kRecordsName).has_value(); }));
  EXPECT_EQ(game.directory().read(kProgressName), save);
  const std::string records = game.directory().read(kRecordsName).value_or("");
  // Quilt 7's line: one finish, in one move.
  std::vector<std::string> lines;
  // Every line must end in CR LF, the last one included. The assertion also stops the loop before
  // npos could be used to compute the next start.
  for (std::size_t at = 0; at < records.size();) {
    const std::size_t end = records.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(records.substr(at, end - at));
    at = end + 2;
  }
  // One leading line and then one for each of the 50 quilts, which makes the index equal to the
  // quilt number: lines[7] is quilt 7.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_TRUE(lines[7].starts_with(" 1  1  0  1  0  0  1  0  0 ")) << lines[7];
  game.sendSignal(SIGTERM);
  game.waitForExit();

  // The program is run from the session's directory so that it finds that records file; the quotes
  // keep paths with spaces in one piece.
  const auto printed = testing::runCommand("cd '" + game.directory().path().string() + "' && '" +
                                           gameProgram().string() + "' --records");
  EXPECT_EQ(printed.status, 0);
  // The row is matched with its padding and line end, so a change of column width fails here too.
  EXPECT_NE(printed.out.find("    7         1           1       0:00           1       0:00"
                             "           0\n"),
            std::string::npos)
      << printed.out;
  EXPECT_NE(printed.out.find("Series: 1 quilt finished, 1 moves, 0:00\n"), std::string::npos)
      << printed.out;
}

TEST_F(AidsTest, ADamagedRecordsFileIsSetAsideAtTheNextFinishAndNeverStopsPlay) {
  SessionOptions options = underFakeTime(gameOptions(), "+0 x10");
  options.files.emplace_back(kProgressName,
                             progressFileText(oneMoveFromDone(3, 30, 0, quilt(3).target)));
  options.files.emplace_back(kRecordsName, "not records at all");
  TerminalSession& game = startPlaying(options);
  // Run while the game is still playing and before the finish, when the damaged file is still in
  // place under its own name.
  const auto printed = testing::runCommand("cd '" + game.directory().path().string() + "' && '" +
                                           gameProgram().string() + "' --records");
  EXPECT_EQ(printed.status, 1);
  EXPECT_NE(printed.err.find("TESLR.REC cannot be read"), std::string::npos) << printed.err;
  game.press(ArrowKey::Up);
  ASSERT_TRUE(game.waitFor([&] { return quiltPromptShown(game); })) << game.dump();
  ASSERT_TRUE(game.waitFor([&] { return game.directory().read("RECORDS.BAD").has_value(); }));
  // The old content must survive byte for byte under the new name.
  EXPECT_EQ(game.directory().read("RECORDS.BAD"), "not records at all");
  EXPECT_TRUE(game.directory().read(kRecordsName).value_or("").starts_with(" 1  0 "));
}

TEST(AidsCommandLine, OptionsAreListedInTheHelpAndWrongOnesRefused) {
  const auto help = testing::runCommand("'" + gameProgram().string() + "' --help");
  // Searching for --hints cannot be satisfied by --no-hints, which has only one dash before the
  // word, so each form must be listed itself.
  for (const char* option : {"--hints", "--no-hints", "--marks", "--no-marks", "--records"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // A valid option in front does not save the command line from the unknown one after it.
  const auto wrong = testing::runCommand("'" + gameProgram().string() + "' --hints --bogus");
  EXPECT_EQ(wrong.status, 2);
}

}  // namespace
}  // namespace tesselor::e2e

// The game flow end to end on the in-memory console: new and resumed series, the
// quilt after a resumed one, the congratulations turn, the failure routes and their
// exit statuses, the exit screen, saves that fail, and leaving without a quit key.
#include "game/flow.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "files/progress_file.h"
#include "tests/support/quilt_fixtures.h"
#include "tests/support/screen_checks.h"
#include "tests/support/snapshot_keys.h"

namespace tesselor {
namespace {

using tesselor::testing::textAt;

using tesselor::testing::expectShadowedBox;

using testing::fixtureColour;
using testing::fixturePoints;
using testing::fixtureTarget;
using testing::progressNumbers;
using testing::progressText;
using testing::quiltDataText;
using testing::quiltLine;
using testing::savedFixtureState;

const std::string kAnyKey = "k";
const std::string kQuit = "q";
const std::string kSkip = ">";
const std::string kEnterKey(1, kEnter);
// The first draft the in-memory host makes beside the save.
const std::string kDraft = "TESLR.PPT~1";

// One run of the game on a console of its own.
struct FlowRun {
  testing::SnapshotConsole sc;
  MemoryFileHost& host = sc.base.files;
  testing::SnapshotKeys& keys = sc.keys;
  TextScreen& screen = sc.base.screen;

  void dataFile(int quilts) { host.files["TESLR.DAT"] = quiltDataText(quilts); }
  std::string saveFile(const GameState& state) {
    return host.files["TESLR.PPT"] = progressText(progressNumbers(state));
  }
  GameFlow flow{sc.console};
  int run() { return flow.run(); }
  // The save as the next start would find it.
  std::optional<SavedGame> saveOnDisk() {
    FileChannels channels{host};
    return readSavedGame(channels);
  }
  const TextScreen& inPlay() { return keys.screens.at(1); }  // after the title's wait
};

class FlowTest : public ::testing::Test, public FlowRun {};

void expectQuiltShown(const TextScreen& shown, int quilt, const std::string& total) {
  const std::string number = " " + std::to_string(quilt) + " ";
  EXPECT_EQ(textAt(shown, 1, 9, number.size()), number);
  EXPECT_EQ(std::stoi(textAt(shown, 1, 21, 3)), fixturePoints(quilt));
  EXPECT_EQ(textAt(shown, 1, 37, 4), total);
  for (int r = 1; r <= 12; ++r) {
    for (int c = 1; c <= 12; ++c) {
      const Cell& cell = shown.cell(6 + r, 5 + c);
      ASSERT_EQ(cell.code, static_cast<std::uint8_t>(kBlock));
      ASSERT_EQ(cell.attribute.foreground, fixtureColour(quilt, r, c)) << r << "," << c;
    }
  }
}

void expectBoardShown(const TextScreen& shown, const ColourGrid& board) {
  for (int r = 1; r <= 12; ++r) {
    for (int c = 1; c <= 12; ++c)
      ASSERT_EQ(shown.cell(6 + r, 24 + c).attribute.foreground, board.at(r, c)) << r << "," << c;
  }
}

void expectExitScreen(const TextScreen& shown, const std::string& first,
                      const std::string& second) {
  EXPECT_EQ(shown.width(), 40);
  expectShadowedBox(shown, 4, 1);
  EXPECT_EQ(shown.rowText(1), std::string(40, ' '));  // the status line is gone too
  EXPECT_EQ(textAt(shown, 5, 6, 30), "  " + first + std::string(28 - first.size(), ' '));
  EXPECT_EQ(textAt(shown, 6, 6, 30), "  " + second + std::string(28 - second.size(), ' '));
  EXPECT_EQ(textAt(shown, 18, 6, 30), "  Press any key to goto DOS...");
}

TEST_F(FlowTest, NewSeriesPlaysQuiltOneAndAQuitSavesItBehindTheExitScreen) {
  dataFile(50);
  keys.type({kAnyKey, kQuit, kAnyKey});
  EXPECT_EQ(run(), kExitNormal);

  ASSERT_EQ(keys.screens.size(), 3u);                     // title, play, exit screen
  expectQuiltShown(inPlay(), 1, "    ");                  // no total shown before the first match
  EXPECT_NE(keys.randomStates[1], keys.randomStates[0]);  // a new quilt is mixed
  expectExitScreen(keys.screens[2], "Your game has been saved..", "");

  EXPECT_EQ(screen.width(), 80);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), std::string(80, ' '));
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 0);

  std::optional<SavedGame> saved = saveOnDisk();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->quiltNumber, 1);
  EXPECT_EQ(saved->quiltPoints, fixturePoints(1));
  EXPECT_EQ(saved->totalScore, 0);
  EXPECT_EQ(saved->target, fixtureTarget(1));
  EXPECT_EQ(saved->openPatch.row, 11);
  EXPECT_EQ(saved->openPatch.column, 1);
  EXPECT_EQ(host.openCount(), 0);
  EXPECT_EQ(flow.lastSave(), (SaveOutcome{1, ""}));
  EXPECT_FALSE(flow.leftWithoutQuitKey());
}

TEST_F(FlowTest, QuiltsFollowOneAnotherAndOnlyTheQuiltInPlayIsSaved) {
  dataFile(50);
  keys.type({kAnyKey, kSkip, kEnterKey, kSkip, kEnterKey, kQuit, kAnyKey});
  EXPECT_EQ(run(), kExitNormal);
  std::optional<SavedGame> saved = saveOnDisk();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->quiltNumber, 3);
  EXPECT_EQ(saved->quiltPoints, fixturePoints(3));
  EXPECT_EQ(saved->totalScore, 0);
  EXPECT_EQ(saved->target, fixtureTarget(3));
}

TEST_F(FlowTest, TheTitleColoursComeFirstFromTheClockSeed) {
  dataFile(1);
  sc.base.timeOfDay = 45296.25f;
  keys.type({kAnyKey});
  run();
  RandomSource expected;
  expected.seed(45296.25f);
  const TextScreen& title = keys.screens.at(0);
  for (int i = 1; i <= 11; i += 2) {
    for (int j = 1; j <= 11; j += 2) {
      const int colour = randomWhole(expected.nextRandom(), 15);
      if (i == j) continue;  // under the name's tiles
      EXPECT_EQ(title.cell(6 + i, 13 + j).attribute.foreground, colour) << i << "," << j;
    }
  }
}

TEST_F(FlowTest, ResumedQuiltShowsAsSavedAndIsFollowedByTheNextOne) {
  for (int saved : {1, 12, 49}) {
    FlowRun t;
    t.dataFile(50);
    const GameState state = savedFixtureState(saved, 130, 5, 7);
    t.saveFile(state);
    t.keys.type({kAnyKey, kSkip, kEnterKey, kQuit, kAnyKey});
    EXPECT_EQ(t.run(), kExitNormal) << "quilt " << saved;

    const TextScreen& shown = t.inPlay();
    expectQuiltShown(shown, saved, " 130");
    expectBoardShown(shown, state.board);
    EXPECT_EQ(t.keys.randomStates[1], t.keys.randomStates[0]) << "nothing is mixed";
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(shown.cell(17 + i / 2, 21 + i % 2).attribute.foreground, state.spareColours[i]);
    }

    std::optional<SavedGame> after = t.saveOnDisk();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->quiltNumber, saved + 1);
    EXPECT_EQ(after->target, fixtureTarget(saved + 1));
    EXPECT_EQ(after->totalScore, 130);
  }
}

TEST_F(FlowTest, ResumedQuiltFiftyLeadsToCongratulationsAndQuiltOneWithTheTotalKept) {
  dataFile(50);
  saveFile(savedFixtureState(50, 130, 11, 1));
  keys.type({kAnyKey, kSkip, kEnterKey, kAnyKey, kQuit, kAnyKey});
  EXPECT_EQ(run(), kExitNormal);
  ASSERT_EQ(keys.screens.size(), 6u);
  EXPECT_EQ(textAt(keys.screens[3], 8, 8, 16), "CONGRATULATIONS!");
  expectQuiltShown(keys.screens[4], 1, " 130");
  std::optional<SavedGame> saved = saveOnDisk();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->quiltNumber, 1);
  EXPECT_EQ(saved->totalScore, 130);
}

// A saved quilt that one slide of the patch at (1, 3) into the hole at (1, 1),
// the Right key, finishes.
GameState oneSlideFromDone(int quilt, float total) {
  GameState state = savedFixtureState(quilt, total, 1, 1);
  state.board = state.target;
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 2; ++c) {
      state.board.at(r, c + 2) = state.target.at(r, c);
      state.board.at(r, c) = 0;
    }
  }
  state.spareColours = {state.target.at(1, 3), state.target.at(1, 4), state.target.at(2, 3),
                        state.target.at(2, 4)};
  return state;
}

TEST_F(FlowTest, MatchOnAResumedQuiltAddsItsPointsAndGoesOn) {
  dataFile(50);
  const GameState state = oneSlideFromDone(20, 130);
  saveFile(state);
  keys.type({kAnyKey, extendedKey(kScanRight), kEnterKey, kQuit, kAnyKey});
  EXPECT_EQ(run(), kExitNormal);
  std::optional<SavedGame> saved = saveOnDisk();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->quiltNumber, 21);
  EXPECT_EQ(saved->totalScore, 130 + fixturePoints(20));
}

struct PointsKeptCase {
  const char* name;
  int quilt;
  int total;
  std::vector<std::string> keys;  // after the title; then the player leaves
  int signal;
  int savedQuilt;
  int savedTotal;
};

// Leaving once a quilt is done keeps what it won: the save holds the quilt that Enter
// then Q would have saved, new and mixed, with the raised total.
TEST_F(FlowTest, LeavingAfterAQuiltKeepsItsPointsWithTheNextQuilt) {
  const std::string right = extendedKey(kScanRight);
  const PointsKeptCase cases[] = {
      {"hang-up at the Enter prompt", 20, 130, {right}, 1, 21, 130 + fixturePoints(20)},
      {"SIGTERM at the Enter prompt", 7, 9990, {right}, 15, 8, 9990 + fixturePoints(7) - 10000},
      {"terminal gone at the Enter prompt", 33, 0, {right}, 0, 34, fixturePoints(33)},
      {"Ctrl-C after giving up", 20, 130, {kSkip}, 2, 21, 130},
      {"hang-up at the prompt after quilt 50", 50, 130, {right}, 1, 1, 130 + fixturePoints(50)},
      {"hang-up on the congratulations screen",
       50,
       130,
       {right, kEnterKey},
       1,
       1,
       130 + fixturePoints(50)},
  };
  for (const PointsKeptCase& c : cases) {
    FlowRun t;
    t.dataFile(50);
    t.saveFile(oneSlideFromDone(c.quilt, c.total));
    t.keys.type({kAnyKey});
    for (const std::string& key : c.keys) t.keys.type({key});
    t.keys.signalAtEnd = c.signal;
    EXPECT_EQ(t.run(), c.signal > 0 ? kExitSignalBase + c.signal : kExitTerminalGone) << c.name;
    std::optional<SavedGame> saved = t.saveOnDisk();
    ASSERT_TRUE(saved) << c.name;
    EXPECT_EQ(saved->quiltNumber, c.savedQuilt) << c.name;
    EXPECT_EQ(saved->quiltPoints, fixturePoints(c.savedQuilt)) << c.name;
    EXPECT_EQ(saved->totalScore, c.savedTotal) << c.name;
    EXPECT_EQ(saved->target, fixtureTarget(c.savedQuilt)) << c.name;
    EXPECT_EQ(saved->openPatch.row, 11) << c.name;
    EXPECT_EQ(saved->openPatch.column, 1) << c.name;
    EXPECT_NE(t.sc.base.random.state(), t.keys.randomStates.back())
        << c.name << ": mixed after the last wait";
    EXPECT_EQ(t.host.openCount(), 0) << c.name;
  }
}

// After Enter the next quilt is mixed and shown, with a pause before its play
// starts: leaving in that pause keeps it, and the points, all the same.
TEST_F(FlowTest, LeavingBeforeTheNextQuiltsPlayStartsKeepsItAndThePoints) {
  dataFile(50);
  saveFile(oneSlideFromDone(20, 130));
  keys.type({kAnyKey, extendedKey(kScanRight), kEnterKey});
  // The hang-up comes in the first long pause once every key is read.
  Pauses interrupted{sc.base.presenter, [this](std::chrono::milliseconds d) {
                       if (d == kLongPause && keys.keys.empty()) throw HostInterrupt{1};
                     }};
  Console console{screen,         sc.keyboard,      sc.base.speaker,    interrupted,
                  sc.base.random, sc.base.channels, [] { return 0.0f; }};
  EXPECT_EQ(runGame(console), kExitSignalBase + 1);
  std::optional<SavedGame> saved = saveOnDisk();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->quiltNumber, 21);
  EXPECT_EQ(saved->totalScore, 130 + fixturePoints(20));
  EXPECT_EQ(saved->openPatch.row, 11);
  EXPECT_EQ(saved->openPatch.column, 1);
  EXPECT_EQ(host.openCount(), 0);
}

// A resumed quilt is already in the save: leaving before its play starts must
// leave that save as it was, not take an empty open patch for its spare.
TEST_F(FlowTest, LeavingBeforeAResumedQuiltsPlayStartsLeavesTheSaveAsItWas) {
  dataFile(50);
  const std::string before = saveFile(savedFixtureState(33, 250, 1, 11));
  keys.type({kAnyKey});
  Pauses interrupted{sc.base.presenter, [this](std::chrono::milliseconds d) {
                       if (d == kLongPause && keys.keys.empty()) throw HostInterrupt{1};
                     }};
  Console console{screen,         sc.keyboard,      sc.base.speaker,    interrupted,
                  sc.base.random, sc.base.channels, [] { return 0.0f; }};
  EXPECT_EQ(runGame(console), kExitSignalBase + 1);
  EXPECT_EQ(host.files.at("TESLR.PPT"), before);
  EXPECT_EQ(host.files.size(), 2u) << "no draft left";
  EXPECT_EQ(host.openCount(), 0);
}

TEST_F(FlowTest, ResumingAndQuittingAtOnceWritesTheSameFile) {
  dataFile(50);
  const std::string before = saveFile(savedFixtureState(33, 250, 1, 11));
  keys.type({kAnyKey, kQuit, kAnyKey});
  EXPECT_EQ(run(), kExitNormal);
  EXPECT_EQ(host.files.at("TESLR.PPT"), before);
  EXPECT_EQ(host.files.size(), 2u) << "no draft left";
}

// The damaged save is the player's: it is kept aside, not written over.
TEST_F(FlowTest, DamagedSaveStartsANewSeriesAndIsKeptAside) {
  dataFile(50);
  std::vector<float> numbers = progressNumbers(savedFixtureState(12, 130, 5, 7));
  numbers[291] = 4;  // an even open patch row
  const std::string damaged = host.files["TESLR.PPT"] = progressText(numbers);
  host.files["TESLR.BAD"] = "kept from before";
  keys.type({kAnyKey, kQuit, kAnyKey});
  EXPECT_EQ(run(), kExitNormal);
  expectQuiltShown(inPlay(), 1, "    ");
  std::optional<SavedGame> saved = saveOnDisk();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->quiltNumber, 1);
  EXPECT_EQ(saved->totalScore, 0);
  EXPECT_EQ(host.files.at("TESLR2.BAD"), damaged);
  EXPECT_EQ(host.files.at("TESLR.BAD"), "kept from before");
  EXPECT_EQ(host.files.size(), 4u);
}

TEST_F(FlowTest, AGoodSaveOrNoneIsNeverKeptAside) {
  for (bool hadSave : {true, false}) {
    FlowRun t;
    t.dataFile(50);
    if (hadSave) t.saveFile(savedFixtureState(12, 130, 5, 7));
    t.keys.type({kAnyKey, kQuit, kAnyKey});
    EXPECT_EQ(t.run(), kExitNormal);
    EXPECT_EQ(t.host.files.size(), 2u) << "only TESLR.DAT and TESLR.PPT";
  }
}

struct DataFileCase {
  const char* name;
  std::function<void(FlowRun&)> setUp;
  std::vector<std::string> keys;
};

TEST_F(FlowTest, DataFileMissingOrShortEndsOnTheDataFileScreen) {
  const std::string cutQuilt = quiltLine(2).substr(0, 100);
  const DataFileCase cases[] = {
      {"no data file", [](FlowRun&) {}, {kAnyKey}},
      {"no data file after a resumed quilt",
       [](FlowRun& t) { t.saveFile(savedFixtureState(5, 40, 11, 1)); },
       {kAnyKey, kSkip, kEnterKey}},
      {"file ends inside quilt 2",
       [&](FlowRun& t) { t.host.files["TESLR.DAT"] = quiltLine(1) + cutQuilt; },
       {kAnyKey, kSkip, kEnterKey}},
      {"file ends before the resumed quilt's line",
       [](FlowRun& t) {
         t.dataFile(10);
         t.saveFile(savedFixtureState(12, 40, 11, 1));
       },
       {kAnyKey, kSkip, kEnterKey}},
      {"nothing after the resumed quilt",
       [](FlowRun& t) {
         t.dataFile(12);
         t.saveFile(savedFixtureState(12, 40, 11, 1));
       },
       {kAnyKey, kSkip, kEnterKey}},
  };
  for (const DataFileCase& c : cases) {
    FlowRun t;  // each case on a console of its own
    c.setUp(t);
    const std::optional<std::string> save =
        t.host.files.count("TESLR.PPT") ? std::optional(t.host.files["TESLR.PPT"]) : std::nullopt;
    for (const std::string& key : c.keys) t.keys.keys.push_back(key);
    EXPECT_EQ(t.run(), kExitDataFileMissing) << c.name;
    EXPECT_EQ(t.keys.screens.size(), c.keys.size()) << c.name << ": no wait on that screen";
    EXPECT_EQ(t.screen.width(), 80) << c.name;
    EXPECT_EQ(t.screen.rowText(10), "    TESLR.DAT FILE NOT FOUND" + std::string(52, ' '))
        << c.name;
    EXPECT_EQ(t.screen.cell(10, 5).attribute, (Attribute{7, 0, false})) << c.name;
    EXPECT_EQ(t.screen.rowText(9), std::string(80, ' ')) << c.name;
    if (save) {
      EXPECT_EQ(t.host.files.at("TESLR.PPT"), *save) << c.name;
    } else {
      EXPECT_EQ(t.host.files.count("TESLR.PPT"), 0u) << c.name;
    }
    EXPECT_EQ(t.host.openCount(), 0) << c.name;
  }
}

TEST_F(FlowTest, FailureWhileARouteRunsEndsWithItsReport) {
  // The data-file screen needs 80 columns, which this display cannot show.
  screen.setWidthCheck([](int columns) { return columns == 40; });
  keys.type({kAnyKey});
  EXPECT_EQ(run(), kExitFailureReport);
  EXPECT_EQ(screen.rowText(1).substr(0, 30), "Illegal function call (code 5)");
  EXPECT_EQ(host.openCount(), 0);
}

TEST_F(FlowTest, DisplayThatCannotShowFortyColumnsGetsTheIncompatibleDisplayScreen) {
  dataFile(50);
  const std::string save = saveFile(savedFixtureState(5, 40, 11, 1));
  screen.setWidthCheck([](int columns) { return columns != 40; });
  keys.type({kAnyKey});
  EXPECT_EQ(run(), kExitDisplayIncompatible);
  ASSERT_EQ(keys.screens.size(), 1u);
  const TextScreen& shown = keys.screens[0];
  EXPECT_EQ(shown.width(), 80);
  EXPECT_EQ(textAt(shown, 10, 10, 13), "TESSELOR V1.0");
  EXPECT_EQ(textAt(shown, 12, 10, 43), "This software is designed to run on IBM and");
  EXPECT_EQ(textAt(shown, 13, 10, 45), "compatible PCs with video adapters capable of");
  EXPECT_EQ(textAt(shown, 14, 10, 43), "displaying 16 colors and a 40 column width.");
  EXPECT_EQ(textAt(shown, 15, 10, 40), "An error has been detected indicating an");
  EXPECT_EQ(textAt(shown, 16, 10, 42), "incompatible condition with your hardware.");
  EXPECT_EQ(textAt(shown, 18, 10, 31), "Press any key to return to DOS.");
  EXPECT_EQ(shown.rowText(2), std::string(80, ' '));  // no title was drawn
  EXPECT_EQ(host.files.at("TESLR.PPT"), save);
}

struct FailedSaveCase {
  const char* name;
  std::function<void(MemoryFileHost&)> fault;
  std::string first;
  std::string second;
};

TEST_F(FlowTest, SaveThatFailsKeepsTheOldSaveAndSaysWhyOnTheExitScreen) {
  const FailedSaveCase cases[] = {
      {"disk full midway", [](auto& h) { h.failWritesAfter(kDraft, 100); },
       "Game NOT saved: Disk full", ""},
      {"past the file size limit", [](auto& h) { h.failWritesAfter(kDraft, 512, EFBIG); },
       "Game NOT saved: Disk full", ""},
      {"rename refused", [](auto& h) { h.failRename(EACCES); },
       "Game NOT saved:", "Permission denied"},
      {"draft cannot be created", [](auto& h) { h.failOpen(kDraft, EROFS); },
       "Game NOT saved:", "Permission denied"},
  };
  for (const FailedSaveCase& c : cases) {
    for (bool hadSave : {true, false}) {
      FlowRun t;
      t.dataFile(50);
      const std::string old = hadSave ? t.saveFile(savedFixtureState(8, 40, 3, 3)) : "";
      c.fault(t.host);
      t.keys.type({kAnyKey, kQuit, kAnyKey});
      EXPECT_EQ(t.run(), kExitNotSaved) << c.name;
      ASSERT_EQ(t.keys.screens.size(), 3u) << c.name;
      expectExitScreen(t.keys.screens[2], c.first, c.second);
      // The reason stays readable: no final clear after a failed save.
      EXPECT_EQ(textAt(t.screen, 5, 8, c.first.size()), c.first) << c.name;
      if (hadSave) {
        EXPECT_EQ(t.host.files.at("TESLR.PPT"), old) << c.name;
      } else {
        EXPECT_EQ(t.host.files.count("TESLR.PPT"), 0u) << c.name;
      }
      EXPECT_EQ(t.host.files.size(), hadSave ? 2u : 1u) << c.name << ": no draft left";
      EXPECT_EQ(t.host.openCount(), 0) << c.name;
    }
  }
}

struct InterruptCase {
  const char* name;
  std::vector<std::string> keys;  // typed before the player leaves
  int signal;
  int status;
  int savedQuilt;  // 0: nothing saved
};

TEST_F(FlowTest, LeavingWithoutAQuitKeySavesWhatAQuitKeyWould) {
  const InterruptCase cases[] = {
      {"terminal gone in play", {kAnyKey}, 0, kExitTerminalGone, 1},
      {"SIGTERM in play", {kAnyKey, extendedKey(kScanUp)}, 15, 128 + 15, 1},
      {"SIGHUP at the title", {}, 1, 128 + 1, 0},
      {"SIGINT at the Enter prompt", {kAnyKey, kSkip}, 2, 128 + 2, 2},
      {"terminal gone at the Enter prompt",
       {kAnyKey, kSkip, kEnterKey, kSkip},
       0,
       kExitTerminalGone,
       3},
  };
  for (const InterruptCase& c : cases) {
    FlowRun t;
    t.dataFile(50);
    t.keys.keys.assign(c.keys.begin(), c.keys.end());
    t.keys.signalAtEnd = c.signal;
    EXPECT_EQ(t.run(), c.status) << c.name;
    EXPECT_EQ(t.host.files.count("TESLR.PPT"), c.savedQuilt > 0 ? 1u : 0u) << c.name;
    if (c.savedQuilt > 0) {
      std::optional<SavedGame> saved = t.saveOnDisk();
      ASSERT_TRUE(saved) << c.name;
      EXPECT_EQ(saved->quiltNumber, c.savedQuilt) << c.name;
    }
    EXPECT_EQ(t.screen.width(), 40) << c.name << ": the screen is left as it was";
    EXPECT_EQ(t.host.openCount(), 0) << c.name;
    EXPECT_TRUE(t.flow.leftWithoutQuitKey()) << c.name;
    // What the line left in the shell tells: the quilt the save holds.
    EXPECT_EQ(t.flow.lastSave(),
              c.savedQuilt > 0 ? std::optional(SaveOutcome{c.savedQuilt, ""}) : std::nullopt)
        << c.name;
  }
}

TEST_F(FlowTest, LeavingInPlayKeepsTheOldSaveWhenTheSaveFails) {
  dataFile(50);
  const std::string old = saveFile(savedFixtureState(8, 40, 3, 3));
  host.failWritesAfter(kDraft, 10);
  keys.type({kAnyKey});
  keys.signalAtEnd = 1;
  EXPECT_EQ(run(), 128 + 1);
  EXPECT_EQ(host.files.at("TESLR.PPT"), old);
  EXPECT_EQ(host.files.size(), 2u) << "no draft left";
  EXPECT_EQ(flow.lastSave(), (SaveOutcome{8, "Disk full"}));
}

TEST_F(FlowTest, LeavingAtTheExitScreenKeepsTheSaveJustMade) {
  dataFile(50);
  keys.type({kAnyKey, kQuit});
  keys.signalAtEnd = 15;
  EXPECT_EQ(run(), 128 + 15);
  std::optional<SavedGame> saved = saveOnDisk();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->quiltNumber, 1);
  EXPECT_TRUE(flow.leftWithoutQuitKey());
  EXPECT_EQ(flow.lastSave(), (SaveOutcome{1, ""})) << "the save made before the exit screen";
}

// A key source that, at every wait for a key, first asks the game to keep what
// leaving would keep (as the web page does when it is hidden), and notes what the
// save, and the whole folder, then held.
struct KeepAtEveryWait : KeySource {
  KeepAtEveryWait(FlowRun& run) : run(run) {}
  std::optional<std::string> readKey(bool wait) override {
    if (wait) {
      flow->keepWithoutLeaving();
      const auto file = run.host.files.find("TESLR.PPT");
      saves.push_back(file == run.host.files.end() ? "" : file->second);
      folders.push_back(run.host.files);
    }
    return run.keys.readKey(wait);
  }
  FlowRun& run;
  GameFlow* flow = nullptr;
  std::vector<std::string> saves;
  std::vector<std::map<std::string, std::string>> folders;
};

struct KeepingRun : FlowRun {
  KeepAtEveryWait keeping{*this};
  Keyboard keepingKeyboard{keeping};
  Console keepingConsole{screen,         keepingKeyboard,  sc.base.speaker,    sc.base.pauses,
                         sc.base.random, sc.base.channels, [] { return 0.0f; }};
  GameFlow keepingFlow{keepingConsole};
  int runKeeping() {
    keeping.flow = &keepingFlow;
    return keepingFlow.run();
  }
};

// Each keep in play writes the file the quit key then writes, byte for byte, and
// the game plays on from where it was.
TEST(KeepWithoutLeaving, KeepsInPlayWhatTheQuitKeySavesAndPlayGoesOn) {
  KeepingRun t;
  t.dataFile(50);
  t.keys.type({kAnyKey, extendedKey(kScanUp), extendedKey(kScanRight), kQuit, kAnyKey});
  EXPECT_EQ(t.runKeeping(), kExitNormal);
  const std::vector<std::string>& saves = t.keeping.saves;
  ASSERT_EQ(saves.size(), 5u);  // the title, three waits in play, the exit screen
  EXPECT_EQ(saves[0], "") << "nothing to keep at the title";
  EXPECT_NE(saves[1], saves[2]) << "the move is kept";
  EXPECT_EQ(saves[3], t.host.files.at("TESLR.PPT")) << "the keep before Q is Q's save";
  EXPECT_EQ(t.host.files.size(), 2u) << "no draft left";
  std::optional<SavedGame> saved = t.saveOnDisk();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->quiltNumber, 1);
  EXPECT_EQ(saved->openPatch, (PatchPosition{9, 3}));
}

bool sameScreen(const TextScreen& a, const TextScreen& b) {
  if (a.width() != b.width()) return false;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= a.width(); ++column) {
      if (!(a.cell(row, column) == b.cell(row, column))) return false;
    }
  }
  return true;
}

struct KeepCase {
  const char* name;
  std::optional<GameState> saved;  // none: a new series
  std::vector<std::string> keys;   // after the title, up to the wait kept at
  std::vector<std::string> goOn;   // the keys that go on from there to the next quilt
  int keptQuilt;
  std::string data = quiltDataText(50);
};

// The fixture's quilts with quilt 1's points on a line of their own: read on, the
// game is a line further on than a count of quilts says.
std::string quiltOneOverTwoLines() {
  std::string data = quiltDataText(50);
  return data.replace(data.find(' '), 1, "\r\n");
}

// Wherever the game waits, a keep writes what a hang-up there writes, byte for
// byte, and changes nothing of the game: the same screens, the same random
// numbers, and after a quilt the very quilt kept is the one then dealt (its Q
// saves the same bytes).
TEST(KeepWithoutLeaving, KeepsWhatAHangUpKeepsAndTheGameGoesOnUntouched) {
  const std::string right = extendedKey(kScanRight);
  const KeepCase cases[] = {
      {"in play", std::nullopt, {extendedKey(kScanUp)}, {}, 1},
      {"the Enter prompt after a match", oneSlideFromDone(20, 130), {right}, {kEnterKey}, 21},
      {"the Enter prompt after giving up", oneSlideFromDone(20, 130), {kSkip}, {kEnterKey}, 21},
      {"the Enter prompt, quilts read on", std::nullopt, {kSkip, kEnterKey, kSkip}, {kEnterKey}, 3},
      {"the Enter prompt, quilts read on past a quilt of two lines",
       std::nullopt,
       {kSkip, kEnterKey, kSkip},
       {kEnterKey},
       3,
       quiltOneOverTwoLines()},
      {"the Enter prompt after moves and giving up, on the quilt after a resumed one",
       oneSlideFromDone(20, 130),
       {right, kEnterKey, extendedKey(kScanUp), kSkip},
       {kEnterKey},
       22},
      {"the Enter prompt after quilt 50",
       oneSlideFromDone(50, 130),
       {right},
       {kEnterKey, kAnyKey},
       1},
      {"the congratulations screen", oneSlideFromDone(50, 130), {right, kEnterKey}, {kAnyKey}, 1},
  };
  for (const KeepCase& c : cases) {
    SCOPED_TRACE(c.name);
    FlowRun hangUp;
    KeepingRun kept;
    for (FlowRun* run : {&hangUp, static_cast<FlowRun*>(&kept)}) {
      run->host.files["TESLR.DAT"] = c.data;
      if (c.saved) run->saveFile(*c.saved);
      run->keys.type({kAnyKey});
      for (const std::string& key : c.keys) run->keys.type({key});
    }
    hangUp.keys.signalAtEnd = 1;
    hangUp.run();
    kept.keys.keys.insert(kept.keys.keys.end(), c.goOn.begin(), c.goOn.end());
    kept.keys.type({kQuit, kAnyKey});
    EXPECT_EQ(kept.runKeeping(), kExitNormal);

    const std::size_t waits = hangUp.keys.screens.size();
    ASSERT_GT(kept.keeping.saves.size(), waits);
    EXPECT_EQ(kept.keeping.saves[waits - 1], hangUp.host.files.at("TESLR.PPT"));
    EXPECT_EQ(kept.keeping.folders[waits - 1], hangUp.host.files) << "the records too";
    EXPECT_EQ(hangUp.saveOnDisk()->quiltNumber, c.keptQuilt);
    for (std::size_t wait = 0; wait < waits; ++wait) {
      EXPECT_TRUE(sameScreen(kept.keys.screens[wait], hangUp.keys.screens[wait])) << wait;
      EXPECT_EQ(kept.keys.randomStates[wait], hangUp.keys.randomStates[wait]) << wait;
    }
    EXPECT_EQ(kept.host.files.at("TESLR.PPT"), kept.keeping.saves[waits - 1])
        << "Q on the quilt that comes next";
    EXPECT_EQ(kept.host.openCount(), 0);
  }
}

// Quilt data that ends after the quilt done has no next quilt to keep: the save
// stays as the keep in play left it, and the game finds out at Enter, as it would.
TEST(KeepWithoutLeaving, NoNextQuiltToReadLeavesTheSaveAndEnterFindsOut) {
  KeepingRun t;
  t.dataFile(1);
  t.keys.type({kAnyKey, kSkip, kEnterKey});
  EXPECT_EQ(t.runKeeping(), kExitDataFileMissing);
  const std::vector<std::string>& saves = t.keeping.saves;
  ASSERT_EQ(saves.size(), 3u);  // the title, in play, the Enter prompt
  EXPECT_NE(saves[1], "");
  EXPECT_EQ(saves[2], saves[1]);
  EXPECT_EQ(t.host.files.at("TESLR.PPT"), saves[1]);
  EXPECT_EQ(t.host.openCount(), 0);
}

}  // namespace
}  // namespace tesselor

// Keys as terminals send them: Alt with a character arrives as Escape and the
// character in one burst and must not quit; typed-ahead keys are held only as
// far as a keyboard buffer holds them, so a flood of keys never turns into
// minutes of moves, a spinning core, or a Ctrl-C stuck behind it.
#include <signal.h>

#include <ostream>
#include <string>

#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"

namespace tesselor::e2e {
namespace {

using KeysTest = GameTest;

bool openPatchAt(const TerminalSession& game, int row, int column) {
  const auto play = readPlayScreen(game.model());
  return play && play->openRow == row && play->openCol == column;
}

TEST_F(KeysTest, AltWithACharacterIsAKeyWithoutAMeaningAndEscapeStillQuits) {
  TerminalSession& game = startPlaying();
  for (const char* alt : {"\x1bx", "\x1bq", "\x1bQ", "\x1b["}) {
    SCOPED_TRACE(testing::PrintToString(alt));
    game.type(alt);
    game.waitForQuiet(200ms);
    EXPECT_TRUE(playReady(game)) << game.dump();
    EXPECT_TRUE(openPatchAt(game, 11, 1)) << game.dump();
  }
  EXPECT_FALSE(game.directory().exists(kProgressName)) << "Alt saved the game";
  const auto pressed = TerminalSession::Clock::now();
  game.escape();
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 5, 8, kSavedText); }, 1s)) << game.dump();
  EXPECT_LT(TerminalSession::Clock::now() - pressed, 500ms);
}

// Arrow keys as every terminal may send them, in or out of keypad mode.
const std::string kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C";

std::string repeated(const std::string& bytes, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bytes;
  return out;
}

bool noticeShown(const TerminalSession& session) {
  return session.terminal().rowText(0).starts_with(kEnlargeNotice);
}

// 6,000 keys while the notice holds them: the first sixteen (two moves up, once
// the rest cancel out) are kept, the rest dropped, and the wait stays idle.
TEST_F(KeysTest, KeysTypedWhileTooSmallAreHeldOnlyABufferfulAndTheWaitStaysIdle) {
  TerminalSession& game = startPlaying();
  game.resize(24, 80);
  ASSERT_TRUE(game.waitFor([&] { return noticeShown(game); })) << game.dump();
  const std::string kept = repeated(kUp + kDown, 7) + kUp + kUp;
  ASSERT_TRUE(game.typeFlood(kept + repeated(kRight, 6000 - 16), 5s));

  const auto before = game.cpuTime();
  game.waitForQuiet(1s, 2s);
  EXPECT_LT(game.cpuTime() - before, 100ms) << "the held keys keep the game busy";

  game.resize(25, 80);
  ASSERT_TRUE(game.waitFor([&] { return playReady(game) && openPatchAt(game, 7, 1); }))
      << game.dump();
  game.waitForQuiet(500ms);
  EXPECT_TRUE(openPatchAt(game, 7, 1)) << "keys past the sixteenth were played" << game.dump();
}

// Keys mashed far faster than moves are drawn: once the mashing stops, the
// moves stop within a bufferful, and the next key acts at once.
TEST_F(KeysTest, AFloodOfMovesEndsWithinABufferfulAndTheNextKeyActs) {
  TerminalSession& game = startPlaying();
  ASSERT_TRUE(game.typeFlood(repeated(kUp + kDown, 5000), 5s)) << "the terminal backs up";
  EXPECT_TRUE(game.waitForQuiet(300ms, 3s)) << "moves go on long after the keys";
  EXPECT_TRUE(playReady(game)) << game.dump();
  game.type("q");
  EXPECT_TRUE(game.waitFor([&] { return showsText(game, 18, 8, kExitPrompt); }, 1s)) << game.dump();
}

struct Flood {
  const char* name;
  const char* key;  // typed over and over, a megabyte of it
};

void PrintTo(const Flood& value, std::ostream* out) {
  *out << value.name;
}

class ControlCBehindAFlood : public GameTest, public testing::WithParamInterface<Flood> {};

// A paste of a megabyte, then Ctrl-C: the terminal turns Ctrl-C into the signal
// only once the bytes before it have been read, so the game must read them as
// fast as they come, during its pauses and its tones too.
TEST_P(ControlCBehindAFlood, EndsTheGameAtOnce) {
  TerminalSession& game = startPlaying();
  const std::string key = GetParam().key;
  ASSERT_TRUE(game.typeFlood(repeated(key, 1'000'000 / static_cast<int>(key.size())) + "\x03", 10s))
      << "the terminal backs up behind the game" << game.dump();
  // Behind a megabyte of keys a game that did not keep up would take minutes;
  // a few seconds leave room for a busy machine.
  const auto status = game.waitForExit(5s);
  ASSERT_TRUE(status) << "Ctrl-C waits behind the keys" << game.dump();
  EXPECT_EQ(*status, (ExitStatus{true, 128 + SIGINT, 0})) << describe(*status);
  EXPECT_TRUE(game.directory().exists(kProgressName));
}

INSTANTIATE_TEST_SUITE_P(Keys, ControlCBehindAFlood,
                         testing::Values(Flood{"Moves", "\x1b[A\x1b[B"},
                                         Flood{"KeysWithATone", "x"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tesselor::e2e

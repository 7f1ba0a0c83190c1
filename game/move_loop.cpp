// The move loop: the keys of play in the order they are tested, and the sound
// switch with its notice.
#include "game/move_loop.h"

#include <optional>
#include <string>
#include <string_view>

#include "console/colours.h"
#include "game/hints.h"
#include "game/moves.h"
#include "game/quilt_display.h"

namespace tesselor {

namespace {

constexpr std::string_view kSoundOffNotice = "SOUND OFF";
constexpr int kNoticeRow = 2;
constexpr int kNoticeColumn = 32;
constexpr int kUnknownKeyFrequency = 300;
constexpr float kUnknownKeyTicks = 4;

// Key texts are compared whole, so an extended key never matches a plain one.
std::optional<Direction> arrowDirection(const std::string& key) {
  if (key == extendedKey(kScanUp)) return Direction::Up;
  if (key == extendedKey(kScanDown)) return Direction::Down;
  if (key == extendedKey(kScanLeft)) return Direction::Left;
  if (key == extendedKey(kScanRight)) return Direction::Right;
  return std::nullopt;
}

bool isQuitKey(const std::string& key) {
  return key == std::string(1, kEscape) || key == "Q" || key == "q";
}

bool isHintKey(const std::string& key, const PlayAids* aids) {
  return aids != nullptr && aids->hintsOn() && (key == "H" || key == "h");
}

// A hint that cannot be given (the board already matches) shows nothing.
void giveHint(Console& console, const GameState& state, PlayAids& aids) {
  if (std::optional<Direction> direction = aids.hintPlan().next(state)) {
    aids.countHint();
    showHint(console, state, *direction);
  }
}

bool movePatch(Console& console, GameState& state, Direction direction, PlayAids* aids) {
  const PatchPosition before = state.openPatch;
  const bool match = moveOpenPatch(console, state, direction);
  if (aids != nullptr && state.openPatch != before) aids->countMove(console.clock);
  return match;
}

}  // namespace

// The quit keys leave the board exactly as it stands (open patch still 0), since
// that is what the save writes.
MoveLoopEnd runMoveLoop(Console& console, GameState& state, PlayAids* aids) {
  for (;;) {
    const std::string key = console.keyboard.nextKey();
    if (auto direction = arrowDirection(key)) {
      if (movePatch(console, state, *direction, aids)) return MoveLoopEnd::Complete;
    } else if (isQuitKey(key)) {
      return MoveLoopEnd::Quit;
    } else if (key == ">") {
      state.skipRequested = true;
      return MoveLoopEnd::Complete;
    } else if (key == "S" || key == "s") {
      toggleSound(console.screen, state);
    } else if (isHintKey(key, aids)) {
      giveHint(console, state, *aids);
    } else if (state.soundOn) {
      console.speaker.playTone(kUnknownKeyFrequency, kUnknownKeyTicks);
    }
  }
}

void toggleSound(TextScreen& screen, GameState& state) {
  state.soundOn = !state.soundOn;
  screen.locate(kNoticeRow, kNoticeColumn);
  if (!state.soundOn) {
    screen.setColours(kLightGrey, kBlack);
    screen.printText(kSoundOffNotice, false);
  } else {
    screen.setColours(std::nullopt, kBlack);
    screen.printText(std::string(kSoundOffNotice.size(), ' '), false);
  }
}

}  // namespace tesselor

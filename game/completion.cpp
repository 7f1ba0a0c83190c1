// The completion of a quilt: the spare patch put back on a match, the result
// announced and scored, the wait for Enter, the clearing, and the hand-over.
#include "game/completion.h"

#include <string>
#include <string_view>

#include "console/colours.h"
#include "game/quilt_display.h"
#include "game/screen_shapes.h"
#include "rules/board.h"

namespace tesselor {

namespace {

constexpr std::string_view kNoMatchMessage = "NO MATCH";
constexpr std::string_view kMatchMessage = "MATCH!";
constexpr std::string_view kNextQuiltPrompt = "  PRESS ENTER (RETURN) FOR NEXT QUILT  ";

constexpr int kNoMatchColumn = 17;
constexpr int kMatchColumn = 18;
constexpr int kBlinkingRed = kRed + kBlink;
constexpr int kMatchToneCount = 3;
constexpr int kMatchFrequency = 800;
constexpr float kMatchTicks = 2;
constexpr float kMatchRestTicks = 2;
constexpr int kNoMatchFrequency = 40;
constexpr float kNoMatchTicks = 6;
constexpr float kScoreWrap = 10000;
constexpr float kHighestScore = 9999;
constexpr int kInsideTop = kPictureOriginRow + 1;
constexpr int kInsideBottom = kPictureOriginRow + kGridSize;

void putSpareBack(TextScreen& screen, GameState& state) {
  drawSparePatch(screen, SpareColours{});
  placePatch(state.board, state.openPatch, state.spareColours);
  drawOpenPatch(screen, state.board, state.openPatch);
}

void announceGiveUp(Console& console, GameState& state) {
  state.skipRequested = false;
  console.screen.locate(kMessageRow, kNoMatchColumn);
  console.screen.setColours(kRed, kBlack);
  console.screen.printText(kNoMatchMessage, true);
  noMatchTone(console, state);
}

// The message blinks for as long as the tones hold the game, then stands steady.
// The points are the player's from the match on, even if the game ends during the
// tones; the total shows once they have played.
void announceMatch(Console& console, GameState& state) {
  TextScreen& screen = console.screen;
  screen.locate(kMessageRow, kMatchColumn);
  screen.setColours(kBlinkingRed, kBlack);
  screen.printText(kMatchMessage, true);
  state.totalScore += state.quiltPoints;
  if (state.totalScore > kHighestScore) state.totalScore -= kScoreWrap;
  for (int i = 0; i < kMatchToneCount; ++i) matchTone(console, state);
  screen.locate(kMessageRow, kMatchColumn);
  screen.setColours(kRed);
  screen.printText(kMatchMessage, true);
  showTotalScore(screen, state.totalScore);
}

void promptForNextQuilt(Console& console) {
  TextScreen& screen = console.screen;
  screen.setColours(kLightGrey, kBlack);
  writeBlanks(screen, kFirstInstructionRow, 1, kPlayColumns);
  screen.locate(kSecondInstructionRow, 1, 0);
  screen.setColours(kDarkGrey, kLightGrey);
  screen.printText(kNextQuiltPrompt, false);
  screen.setColours(kLightGrey, kBlack);
  while (console.keyboard.waitKey() != std::string(1, kEnter)) {
  }
}

// The frames stay; the next quilt draws them again anyway.
void clearQuiltArea(TextScreen& screen) {
  screen.setColours(std::nullopt, kBlack);
  for (int row = kInsideTop; row <= kInsideBottom; ++row) {
    writeBlanks(screen, row, kTargetOriginColumn + 1, kGridSize);
  }
  for (int row = kInsideTop; row <= kInsideBottom; ++row) {
    writeBlanks(screen, row, kBoardOriginColumn + 1, kGridSize);
  }
  writeBlanks(screen, kSpareRow, kSpareColumn, 2);
  writeBlanks(screen, kSpareRow + 1, kSpareColumn, 2);
  writeBlanks(screen, kMessageRow, 1, kPlayColumns);
}

}  // namespace

void matchTone(Console& console, const GameState& state) {
  if (!state.soundOn) return;
  console.speaker.playTone(kMatchFrequency, kMatchTicks);
  console.speaker.playTone(0, kMatchRestTicks);
}

void noMatchTone(Console& console, const GameState& state) {
  if (state.soundOn) console.speaker.playTone(kNoMatchFrequency, kNoMatchTicks);
}

Step completeQuilt(Console& console, GameState& state) {
  const bool gaveUp = state.skipRequested;
  if (gaveUp) {
    announceGiveUp(console, state);
  } else {
    putSpareBack(console.screen, state);
    announceMatch(console, state);
  }
  promptForNextQuilt(console);
  clearQuiltArea(console.screen);
  return stepAfterQuilt(console, state);
}

Step stepAfterQuilt(Console& console, const GameState& state) {
  if (!state.resumePending) return Step::NextQuilt;
  // The restored quilt came from the save; the data file is opened afresh next.
  console.files.closeChannel(kQuiltSource);
  return Step::OpenQuiltData;
}

}  // namespace tesselor

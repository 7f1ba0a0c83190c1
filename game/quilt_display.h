// QuiltDisplay: the drawing of the play screen. Keeps no state and no copy of the
// screen: every operation writes straight to the TextScreen from GameState values.
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace tesselor {

// Play-screen places that the moves and the completion of a quilt also write at.
inline constexpr int kPlayColumns = kNarrowWidth;
inline constexpr int kPictureOriginRow = 6;
inline constexpr int kTargetOriginColumn = 5;
inline constexpr int kBoardOriginColumn = 24;
inline constexpr int kSpareRow = kPictureOriginRow + 11;
inline constexpr int kSpareColumn = kBoardOriginColumn - 3;
inline constexpr int kMessageRow = 3;
inline constexpr int kFirstInstructionRow = 23;
inline constexpr int kSecondInstructionRow = 25;

void drawStatusLine(TextScreen& screen);
void showQuiltNumber(TextScreen& screen, int quiltNumber);
void showQuiltPoints(TextScreen& screen, float quiltPoints);
void showTotalScore(TextScreen& screen, float totalScore);
void drawFrames(TextScreen& screen);
void drawTargetCell(TextScreen& screen, int row, int column, int colour);
void drawBoardCell(TextScreen& screen, int row, int column, int colour);
void drawBoard(TextScreen& screen, const ColourGrid& board);
void showMixingCaption(TextScreen& screen);
void showPlayInstructions(TextScreen& screen);
void drawSparePatch(TextScreen& screen, const SpareColours& spare);
// The four cells of the board at `at`, as `board` holds them.
void drawOpenPatch(TextScreen& screen, const ColourGrid& board, PatchPosition at);

}  // namespace tesselor

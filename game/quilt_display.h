// QuiltDisplay: the drawing of the play screen. Keeps no state and no copy of the
// screen: every operation writes straight to the TextScreen from GameState values.
#pragma once

#include "game/console.h"
#include "game/game_state.h"

namespace tesselor {

struct SavedGame;

// Play-screen places that the moves and the completion of a quilt also write at.
inline constexpr int kPlayColumns = 40;
inline constexpr int kPictureOriginRow = 6;
inline constexpr int kTargetOriginColumn = 5;
inline constexpr int kBoardOriginColumn = 24;
inline constexpr int kSpareRow = kPictureOriginRow + 11;
inline constexpr int kSpareColumn = kBoardOriginColumn - 3;
inline constexpr int kMessageRow = 3;
inline constexpr int kFirstInstructionRow = 23;
inline constexpr int kSecondInstructionRow = 25;

// `count` blanks from (row, column) in the current colours, with no line end.
void writeBlanks(TextScreen& screen, int row, int column, int count);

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
void drawOpenPatch(TextScreen& screen, const GameState& state);

// What the start of play does to a new quilt's state: the spare patch is taken out
// at the open patch, whose cells then hold 0.
void takeOutSparePatch(GameState& state);

// The start of play. For a resumed quilt (resumePending 1) the board, the open
// patch and the spare patch come from `resumed`, which must then be given.
void preparePlay(Console& console, GameState& state, const SavedGame* resumed);

}  // namespace tesselor

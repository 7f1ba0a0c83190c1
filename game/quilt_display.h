// QuiltDisplay: the drawing of the play screen. Keeps no state and no copy of the
// screen: every operation writes straight to the TextScreen from GameState values.
#pragma once

#include "game/console.h"
#include "game/game_state.h"

namespace tesselor {

struct SavedGame;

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

// The start of play. For a resumed quilt (resumePending 1) the board, the open
// patch and the spare patch come from `resumed`, which must then be given.
void preparePlay(Console& console, GameState& state, const SavedGame* resumed);

}  // namespace tesselor

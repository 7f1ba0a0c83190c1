// QuiltDisplay: the status line, the frames, the quilt cells, the spare and open
// patches, the mixing caption and the instruction lines of the play screen.
#include "game/quilt_display.h"

#include <string>
#include <string_view>

#include "console/colours.h"
#include "game/screen_shapes.h"

namespace tesselor {

namespace {

constexpr std::string_view kStatusLabel = " QUILT #:    POINTS:    TOTAL SCORE:    ";
constexpr std::string_view kMixingCaption = "MIXING";
constexpr std::string_view kMoveInstruction = "   USE ARROW KEYS TO MOVE OPEN PATCH    ";
constexpr std::string_view kExitInstruction = "     PRESS Q OR [ESC] TO SAVE/EXIT      ";

constexpr int kStatusRow = 1;
constexpr int kQuiltNumberColumn = 9;
constexpr int kPointsColumn = 21;
constexpr int kTotalColumn = 37;
constexpr int kStatusForeground = kDarkGrey;
constexpr int kStatusBackground = kLightGrey;
constexpr int kFrameSide = 14;
constexpr int kCaptionRow = 12;
constexpr int kCaptionColumn = 28;
constexpr int kCaptionForeground = kLightGrey + kBlink;

void writeBlock(TextScreen& screen, int colour) {
  screen.setColours(colour);
  screen.printText(std::string_view(&kBlock, 1), false);
}

}  // namespace

void drawStatusLine(TextScreen& screen) {
  screen.setColours(kStatusForeground, kStatusBackground);
  screen.locate(kStatusRow, 1);
  screen.printText(kStatusLabel, false);
}

// The field starts on the label's colon, so the sign blank covers it, and the
// trailing blank wipes the last digit of a longer number shown before.
void showQuiltNumber(TextScreen& screen, int quiltNumber) {
  screen.setColours(kStatusForeground, kStatusBackground);
  screen.locate(kStatusRow, kQuiltNumberColumn);
  screen.printNumber(static_cast<float>(quiltNumber), true);
}

void showQuiltPoints(TextScreen& screen, float quiltPoints) {
  screen.setColours(kStatusForeground, kStatusBackground);
  screen.locate(kStatusRow, kPointsColumn);
  screen.printFormatted("###", quiltPoints);
}

void showTotalScore(TextScreen& screen, float totalScore) {
  screen.setColours(kStatusForeground, kStatusBackground);
  screen.locate(kStatusRow, kTotalColumn);
  screen.printFormatted("####", totalScore);
}

void drawFrames(TextScreen& screen) {
  drawHollowFrame(screen, kPictureOriginRow, kTargetOriginColumn, kFrameSide);
  drawHollowFrame(screen, kPictureOriginRow, kBoardOriginColumn, kFrameSide);
}

void drawTargetCell(TextScreen& screen, int row, int column, int colour) {
  screen.locate(kPictureOriginRow + row, kTargetOriginColumn + column, 0);
  writeBlock(screen, colour);
}

void drawBoardCell(TextScreen& screen, int row, int column, int colour) {
  screen.locate(kPictureOriginRow + row, kBoardOriginColumn + column);
  writeBlock(screen, colour);
}

void drawBoard(TextScreen& screen, const ColourGrid& board) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      drawBoardCell(screen, row, column, board.at(row, column));
    }
  }
}

void showMixingCaption(TextScreen& screen) {
  screen.setColours(kCaptionForeground, kBlack);
  screen.locate(kCaptionRow, kCaptionColumn);
  screen.printText(kMixingCaption, true);
}

// Both lines fill all 40 columns and end line-full, so neither scrolls the screen.
void showPlayInstructions(TextScreen& screen) {
  screen.locate(kFirstInstructionRow, 1);
  screen.setColours(kLightGrey, kBlack);
  screen.printText(kMoveInstruction, false);
  screen.locate(kSecondInstructionRow, 1);
  screen.setColours(kDarkGrey, kLightGrey);
  screen.printText(kExitInstruction, false);
}

void drawSparePatch(TextScreen& screen, const SpareColours& spare) {
  screen.locate(kSpareRow, kSpareColumn);
  writeBlock(screen, spare[0]);
  screen.locate(kSpareRow, kSpareColumn + 1);
  writeBlock(screen, spare[1]);
  screen.locate(kSpareRow + 1, kSpareColumn);
  writeBlock(screen, spare[2]);
  screen.locate(kSpareRow + 1, kSpareColumn + 1);
  writeBlock(screen, spare[3]);
}

// Goes round the patch (down, across, up) rather than row by row.
void drawOpenPatch(TextScreen& screen, const ColourGrid& board, PatchPosition at) {
  const int r = at.row;
  const int c = at.column;
  drawBoardCell(screen, r, c, board.at(r, c));
  drawBoardCell(screen, r + 1, c, board.at(r + 1, c));
  drawBoardCell(screen, r + 1, c + 1, board.at(r + 1, c + 1));
  drawBoardCell(screen, r, c + 1, board.at(r, c + 1));
}

}  // namespace tesselor

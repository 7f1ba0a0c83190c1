// The title sequence and its texts.
#include "game/title_sequence.h"

#include <array>
#include <string_view>

#include "console/colours.h"
#include "game/screen_shapes.h"

namespace tesselor {

namespace {

constexpr int kBlockColours = kColourCount - 1;  // 1-15: a block is never black

struct TextAt {
  int row;
  int column;
  std::string_view text;
};

constexpr std::array<TextAt, 3> kSplash{{
    {2, 2, "BRACKENFOLD<<<<<<<<<<"},
    {3, 2, "SOFTWARE   >>>>>>>>>>"},
    {4, 5, "presents..."},
}};
constexpr std::array<TextAt, 2> kHint{{
    {23, 5, "Read TESLR.DOC for instructions"},
    {24, 5, "   Press any key to continue"},
}};

constexpr int kFrameTop = 6;
constexpr int kFrameLeft = 13;
constexpr int kFrameSide = 14;
constexpr int kBlockOriginRow = 6;
constexpr int kBlockOriginColumn = 13;
constexpr int kBlockSteps = 6;  // 6 x 6 blocks of 2 x 2 cells

struct CellOffset {
  int row;
  int column;
};
// The order the four cells of a block are drawn in: down the left, then the right.
constexpr std::array<CellOffset, 4> kBlockCells{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};

// Each diagonal tile: two writes of two characters, spelling the name.
struct DiagonalTile {
  TextAt upper;
  TextAt lower;
};
constexpr std::array<DiagonalTile, 6> kDiagonal{{
    {{7, 14, "  "}, {8, 14, "  "}},
    {{9, 16, "T "}, {10, 16, " E"}},
    {{11, 18, "S "}, {12, 18, " S"}},
    {{13, 20, "E "}, {14, 20, " L"}},
    {{15, 22, "O "}, {16, 22, " R"}},
    {{17, 24, "  "}, {18, 24, "  "}},
}};

constexpr TextAt kVersion{19, 18, "V1.0"};
constexpr TextAt kCredit{21, 5, "A quilt puzzle for the terminal"};  // or the host's own

void printAt(TextScreen& screen, const TextAt& at, bool lineEnd) {
  screen.locate(at.row, at.column);
  screen.printText(at.text, lineEnd);
}

void drawSplashAndHint(TextScreen& screen) {
  screen.locate(kSplash[0].row, kSplash[0].column, 0);
  for (const TextAt& line : kSplash) printAt(screen, line, true);
  for (const TextAt& line : kHint) printAt(screen, line, false);
}

void drawRandomBlocks(Console& console) {
  TextScreen& screen = console.screen;
  // A view, not a string: nothing here to destroy if a draw throws, which
  // spares the web program a call out to the page for each draw.
  constexpr std::string_view block(&kBlock, 1);
  for (int i = 1; i < 2 * kBlockSteps; i += 2) {
    for (int j = 1; j < 2 * kBlockSteps; j += 2) {
      screen.setColours(randomWhole(console.random.nextRandom(), kBlockColours));
      for (const CellOffset& offset : kBlockCells) {
        screen.locate(kBlockOriginRow + i + offset.row, kBlockOriginColumn + j + offset.column);
        screen.printText(block, true);
      }
    }
  }
}

void drawName(Console& console) {
  console.screen.setColours(kWhite, kBlue);
  console.pauses.longPause();
  for (const DiagonalTile& tile : kDiagonal) {
    printAt(console.screen, tile.upper, true);
    printAt(console.screen, tile.lower, true);
    console.pauses.longPause();
  }
}

void drawVersionAndCredit(TextScreen& screen, std::string_view hostCredit) {
  screen.setColours(kWhite, kLightGrey);
  printAt(screen, kVersion, true);
  screen.setColours(kLightGrey, kBlack);
  const TextAt credit{kCredit.row, kCredit.column, hostCredit.empty() ? kCredit.text : hostCredit};
  printAt(screen, credit, false);
}

}  // namespace

void runTitleSequence(Console& console) {
  TextScreen& screen = console.screen;
  drawSplashAndHint(screen);
  drawHollowFrame(screen, kFrameTop, kFrameLeft, kFrameSide);
  drawRandomBlocks(console);
  drawName(console);
  drawVersionAndCredit(screen, console.credit);
  console.keyboard.nextKey();
  screen.setColours(kLightGrey, kBlack);
  screen.clearScreen();
}

}  // namespace tesselor

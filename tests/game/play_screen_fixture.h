// Shared by the play-screen tests: a 40-column in-memory console that keeps what
// the player would see whenever time passes (pauses, tone waits, key waits), quilts
// whose 36 patches all differ, and readers of the quilt cells on screen.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "game/quilt_display.h"
#include "rules/game_state.h"
#include "tests/support/test_console.h"

namespace tesselor::testing {

// The screen is handed to the player just before every pause and tone wait.
class RecordingPresenter : public Presenter {
 public:
  explicit RecordingPresenter(const TextScreen& screen) : screen_(screen) {}
  std::vector<TextScreen> frames;
  void present() override { frames.push_back(screen_); }

 private:
  const TextScreen& screen_;
};

// Scripted keys that also keep the screen as it stood at each blocking read.
class WatchedKeys : public KeySource {
 public:
  explicit WatchedKeys(const TextScreen& screen) : screen_(screen) {}
  ScriptedKeys script;
  std::vector<TextScreen> atWaits;
  std::optional<std::string> readKey(bool wait) override {
    if (wait) atWaits.push_back(screen_);
    return script.readKey(wait);
  }
  void type(std::string key) { script.type(std::move(key)); }

 private:
  const TextScreen& screen_;
};

struct PlayConsole {
  TestConsole base;
  RecordingPresenter presenter{base.screen};
  WatchedKeys keys{base.screen};
  Keyboard keyboard{keys};
  Speaker speaker{base.sink, base.fakeClock, presenter};
  int shortPauses = 0;
  int longPauses = 0;
  Pauses pauses{presenter, [this](std::chrono::milliseconds d) {
                  (d == kLongPause ? longPauses : shortPauses)++;
                  base.fakeClock.time += std::chrono::duration<double>(d).count();
                }};
  Console console{base.screen,   keyboard,           speaker, pauses, base.random,
                  base.channels, [] { return 0.0f; }};
  TextScreen& screen = base.screen;
  std::vector<Tone>& tones = base.sink.tones;

  PlayConsole() { base.screen.setWidth(kPlayColumns); }
  PlayConsole(const PlayConsole&) = delete;
  PlayConsole& operator=(const PlayConsole&) = delete;
};

inline Tone toneOf(int frequency, double ticks) {
  return {frequency, ticks / kTicksPerSecond};
}

// Patch p (0-35, row by row) gets a colour pair no other patch has in its top
// row; no cell is 0, so black on the board always means the open patch.
inline ColourGrid distinctQuilt() {
  ColourGrid grid;
  for (int p = 0; p < 36; ++p) {
    const int row = p / 6 * 2 + 1;
    const int column = p % 6 * 2 + 1;
    grid.at(row, column) = 1 + p % 15;
    grid.at(row, column + 1) = 1 + p / 15;
    grid.at(row + 1, column) = 1 + (p * 7) % 15;
    grid.at(row + 1, column + 1) = 15 - p % 15;
  }
  return grid;
}

using Patch = std::array<int, 4>;  // (r,c), (r,c+1), (r+1,c), (r+1,c+1)

inline Patch patchAt(const ColourGrid& grid, int row, int column) {
  return {grid.at(row, column), grid.at(row, column + 1), grid.at(row + 1, column),
          grid.at(row + 1, column + 1)};
}

inline void setPatch(ColourGrid& grid, int row, int column, const Patch& patch) {
  grid.at(row, column) = patch[0];
  grid.at(row, column + 1) = patch[1];
  grid.at(row + 1, column) = patch[2];
  grid.at(row + 1, column + 1) = patch[3];
}

// The colour of the block at a screen place, or -1 when it holds no block.
inline int blockColour(const TextScreen& screen, int row, int column) {
  const Cell& cell = screen.cell(row, column);
  if (cell.code != static_cast<std::uint8_t>(kBlock)) return -1;
  return cell.attribute.foreground;
}

inline int boardColourShown(const TextScreen& screen, int row, int column) {
  return blockColour(screen, kPictureOriginRow + row, kBoardOriginColumn + column);
}

inline int targetColourShown(const TextScreen& screen, int row, int column) {
  return blockColour(screen, kPictureOriginRow + row, kTargetOriginColumn + column);
}

// The board as the screen shows it (-1 where a cell holds no block).
inline ColourGrid boardShown(const TextScreen& screen) {
  ColourGrid grid;
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      grid.at(row, column) = boardColourShown(screen, row, column);
    }
  }
  return grid;
}

inline std::string rowSlice(const TextScreen& screen, int row, int column, int count) {
  return screen.rowText(row).substr(static_cast<std::size_t>(column - 1),
                                    static_cast<std::size_t>(count));
}

// Every cell of the slice has this attribute.
inline bool sliceHas(const TextScreen& screen, int row, int column, int count,
                     Attribute attribute) {
  for (int i = 0; i < count; ++i) {
    if (!(screen.cell(row, column + i).attribute == attribute)) return false;
  }
  return true;
}

inline void expectSameScreen(const TextScreen& a, const TextScreen& b) {
  for (int row = 1; row <= TextScreen::kRows; ++row)
    for (int column = 1; column <= kPlayColumns; ++column)
      ASSERT_EQ(a.cell(row, column), b.cell(row, column)) << row << "," << column;
}

// A quilt in play: the target shown, the board shown with its open patch black.
inline GameState stateInPlay(const ColourGrid& target, const ColourGrid& board, int openRow,
                             int openCol) {
  GameState state;
  state.patchSize = 2;
  state.soundOn = true;
  state.target = target;
  state.board = board;
  state.openPatch = {openRow, openCol};
  state.spareColours = patchAt(board, openRow, openCol);
  setPatch(state.board, openRow, openCol, {0, 0, 0, 0});
  return state;
}

inline void showInPlay(TextScreen& screen, const GameState& state) {
  drawFrames(screen);
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      drawTargetCell(screen, row, column, state.target.at(row, column));
    }
  }
  drawBoard(screen, state.board);
  drawSparePatch(screen, state.spareColours);
}

}  // namespace tesselor::testing

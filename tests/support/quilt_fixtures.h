// Small TESLR.DAT and TESLR.PPT fixtures for the flow and file tests: quilts whose
// every cell can be told apart from its neighbours, and saved games built from them.
#pragma once

#include <string>
#include <vector>

#include "console/number_forms.h"
#include "rules/game_state.h"

namespace tesselor::testing {

inline int fixturePoints(int quilt) {
  return 10 + quilt;
}

// Neighbouring cells, and the same cell of neighbouring quilts, differ.
inline int fixtureColour(int quilt, int row, int column) {
  return (quilt + 2 * row + column) % 16;
}

inline ColourGrid fixtureTarget(int quilt) {
  ColourGrid grid;
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column)
      grid.at(row, column) = fixtureColour(quilt, row, column);
  }
  return grid;
}

// One quilt line; odd quilts separate their numbers with blanks, even ones with
// commas, as a hand-made file might.
inline std::string quiltLine(int quilt) {
  const std::string separator = quilt % 2 == 1 ? " " : ", ";
  std::string line = std::to_string(fixturePoints(quilt));
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column)
      line += separator + std::to_string(fixtureColour(quilt, row, column));
  }
  return line + "\r\n";
}

inline std::string quiltDataText(int quilts) {
  std::string text;
  for (int quilt = 1; quilt <= quilts; ++quilt) text += quiltLine(quilt);
  return text;
}

// A quilt in play as a quit would save it: quilt `quilt` of the fixture, its board
// with the two top-left patches swapped and the open patch at (openRow, openCol).
inline GameState savedFixtureState(int quilt, float total, int openRow, int openCol) {
  GameState state;
  state.quiltNumber = quilt;
  state.quiltPoints = static_cast<float>(fixturePoints(quilt));
  state.totalScore = total;
  state.target = fixtureTarget(quilt);
  state.board = state.target;
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 2; ++c) std::swap(state.board.at(r, c), state.board.at(r, c + 2));
  }
  state.openPatch = {openRow, openCol};
  state.spareColours = {state.board.at(openRow, openCol), state.board.at(openRow, openCol + 1),
                        state.board.at(openRow + 1, openCol),
                        state.board.at(openRow + 1, openCol + 1)};
  for (int r = openRow; r <= openRow + 1; ++r) {
    for (int c = openCol; c <= openCol + 1; ++c) state.board.at(r, c) = 0;
  }
  return state;
}

// The 297 numbers of a saved game, in file order.
inline std::vector<float> progressNumbers(const GameState& state) {
  std::vector<float> numbers{static_cast<float>(state.quiltNumber), state.quiltPoints,
                             state.totalScore};
  for (const ColourGrid* grid : {&state.target, &state.board}) {
    for (int row = 1; row <= kGridSize; ++row) {
      for (int column = 1; column <= kGridSize; ++column)
        numbers.push_back(static_cast<float>(grid->at(row, column)));
    }
  }
  numbers.push_back(static_cast<float>(state.openPatch.row));
  numbers.push_back(static_cast<float>(state.openPatch.column));
  for (int colour : state.spareColours) numbers.push_back(static_cast<float>(colour));
  return numbers;
}

// Numbers laid out as the game lays out its save: lines of 3, 144, 144 and 6. A
// shorter list leaves the file short, with its last line ended.
inline std::string progressText(const std::vector<float>& numbers) {
  const std::size_t lineEnds[] = {3, 147, 291, 297};
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    text += plainNumberForm(numbers[i]);
    for (std::size_t end : lineEnds) {
      if (i + 1 == end) text += "\r\n";
    }
  }
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  return text;
}

}  // namespace tesselor::testing

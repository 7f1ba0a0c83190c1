// Reading and writing TESLR.PPT.
#include "files/progress_file.h"

#include <array>
#include <cmath>

#include "console/colours.h"
#include "console/failure.h"
#include "game/board.h"

namespace tesselor {

namespace {

constexpr int kMaxQuiltNumber = 50;
constexpr int kMaxColour = kColourCount - 1;

using ProgressNumbers = std::array<float, kProgressNumbers>;

bool isWhole(float value) {
  return std::isfinite(value) && std::nearbyint(value) == value;
}

bool isColour(int value) {
  return value >= 0 && value <= kMaxColour;
}

bool allColours(const ColourGrid& grid) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      if (!isColour(grid.at(row, column))) return false;
    }
  }
  return true;
}

// Any failure while reading (the data ends early, the disk cannot be read) makes
// the file unusable, never an error the player sees.
std::optional<ProgressNumbers> readAllNumbers(FileChannels& files) {
  ProgressNumbers numbers{};
  try {
    for (float& number : numbers) number = files.readNumber(kQuiltSource);
  } catch (const RuntimeFailure&) {
    try {
      files.closeChannel(kQuiltSource);
    } catch (const RuntimeFailure&) {
    }
    return std::nullopt;
  }
  files.closeChannel(kQuiltSource);
  return numbers;
}

void readGrid(const ProgressNumbers& numbers, std::size_t& next, ColourGrid& grid) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column)
      grid.at(row, column) = wholeNumber(numbers[next++]);
  }
}

SavedGame savedGameOf(const ProgressNumbers& numbers) {
  SavedGame saved;
  std::size_t next = 0;
  saved.quiltNumber = wholeNumber(numbers[next++]);
  saved.quiltPoints = numbers[next++];
  saved.totalScore = numbers[next++];
  readGrid(numbers, next, saved.target);
  readGrid(numbers, next, saved.board);
  saved.openRow = wholeNumber(numbers[next++]);
  saved.openCol = wholeNumber(numbers[next++]);
  for (int& colour : saved.spareColours) colour = wholeNumber(numbers[next++]);
  return saved;
}

void writeGrid(FileChannels& files, const ColourGrid& grid) {
  for (int row = 1; row <= kGridSize; ++row) {
    for (int column = 1; column <= kGridSize; ++column) {
      bool lineEnd = row == kGridSize && column == kGridSize;
      files.writeNumber(kProgressOutput, static_cast<float>(grid.at(row, column)), lineEnd);
    }
  }
}

void writeLines(FileChannels& files, const GameState& state) {
  files.writeNumber(kProgressOutput, static_cast<float>(state.quiltNumber), false);
  files.writeNumber(kProgressOutput, state.quiltPoints, false);
  files.writeNumber(kProgressOutput, state.totalScore, true);
  writeGrid(files, state.target);
  writeGrid(files, state.board);
  files.writeNumber(kProgressOutput, static_cast<float>(state.openRow), false);
  files.writeNumber(kProgressOutput, static_cast<float>(state.openCol), false);
  for (std::size_t i = 0; i < state.spareColours.size(); ++i) {
    bool lineEnd = i + 1 == state.spareColours.size();
    files.writeNumber(kProgressOutput, static_cast<float>(state.spareColours[i]), lineEnd);
  }
}

// Cleaning up after a failed save must not hide the failure that caused it.
void discardDraft(FileChannels& files) {
  try {
    files.closeChannel(kProgressOutput);
  } catch (const RuntimeFailure&) {
  }
  try {
    files.removeFile(kProgressDraftName);
  } catch (const RuntimeFailure&) {
  }
}

}  // namespace

bool isPlayable(const SavedGame& saved) {
  if (saved.quiltNumber < 1 || saved.quiltNumber > kMaxQuiltNumber) return false;
  if (!(saved.quiltPoints >= 0)) return false;
  if (!(saved.totalScore >= 0 && saved.totalScore <= kMaxTotalScore)) return false;
  if (!isPatchPosition(saved.openRow) || !isPatchPosition(saved.openCol)) return false;
  if (!allColours(saved.target) || !allColours(saved.board)) return false;
  for (int colour : saved.spareColours) {
    if (!isColour(colour)) return false;
  }
  return readPatch(saved.board, {saved.openRow, saved.openCol}) == SpareColours{};
}

std::optional<SavedGame> readSavedGame(FileChannels& files) {
  files.openForInput(kProgressName, kQuiltSource);
  std::optional<ProgressNumbers> numbers = readAllNumbers(files);
  if (!numbers) return std::nullopt;
  for (float number : *numbers) {
    if (!isWhole(number)) return std::nullopt;
  }
  SavedGame saved = savedGameOf(*numbers);
  if (!isPlayable(saved)) return std::nullopt;
  return saved;
}

void writeProgress(FileChannels& files, const GameState& state) {
  try {
    files.openForOutput(kProgressDraftName, kProgressOutput);
    writeLines(files, state);
    files.syncChannel(kProgressOutput);
    files.closeChannel(kProgressOutput);
    files.renameFile(kProgressDraftName, kProgressName);
  } catch (const RuntimeFailure&) {
    discardDraft(files);
    throw;
  }
}

}  // namespace tesselor

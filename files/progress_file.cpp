// Reading and writing TESLR.PPT.
#include "files/progress_file.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "console/colours.h"
#include "console/failure.h"
#include "rules/board.h"

namespace tesselor {

namespace {

constexpr int kMaxQuiltNumber = 50;
constexpr int kMaxColour = kColourCount + kBlink - 1;  // 16-31: the colours 0-15, blinking

using ProgressNumbers = std::array<float, kProgressNumbers>;
constexpr std::size_t kPointsAt = 1;
constexpr std::size_t kTotalAt = 2;

bool isWhole(float value) {
  return std::isfinite(value) && std::nearbyint(value) == value;
}

bool isColour(int value) {
  return value >= 0 && value <= kMaxColour;
}

// Moves only slide patches, so a board that is not the target's patches (a save cut
// short inside its last number, say) can never be finished.
bool madeOfTargetPatches(const SavedGame& saved) {
  ColourGrid filled = saved.board;
  placePatch(filled, saved.openPatch, saved.spareColours);
  return sortedPatches(filled) == sortedPatches(saved.target);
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
  saved.openPatch.row = wholeNumber(numbers[next++]);
  saved.openPatch.column = wholeNumber(numbers[next++]);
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
  files.writeNumber(kProgressOutput, static_cast<float>(state.openPatch.row), false);
  files.writeNumber(kProgressOutput, static_cast<float>(state.openPatch.column), false);
  for (std::size_t i = 0; i < state.spareColours.size(); ++i) {
    bool lineEnd = i + 1 == state.spareColours.size();
    files.writeNumber(kProgressOutput, static_cast<float>(state.spareColours[i]), lineEnd);
  }
}

std::string refusedSaveName(int number) {
  if (number == 1) return std::string(kRefusedSaveName);
  return "TESLR" + std::to_string(number) + ".BAD";
}

void keepRefusedSave(FileChannels& files) {
  files.moveAsideToFirstFree(kProgressName, std::numeric_limits<int>::max() - 1, refusedSaveName);
}

// Opened, and small enough to be a save; the channel is closed again if not.
bool openSave(FileChannels& files) {
  try {
    files.openForInput(kProgressName, kQuiltSource);
    if (files.fileSize(kQuiltSource) <= kLargestSave) return true;
  } catch (const RuntimeFailure& failure) {
    if (failure.code() == kFileNotFound) throw;
  }
  files.closeChannel(kQuiltSource);
  return false;
}

}  // namespace

bool isPlayable(const SavedGame& saved) {
  if (saved.quiltNumber < 1 || saved.quiltNumber > kMaxQuiltNumber) return false;
  if (!std::isfinite(saved.quiltPoints) || !std::isfinite(saved.totalScore)) return false;
  if (!isPatchPosition(saved.openPatch.row) || !isPatchPosition(saved.openPatch.column))
    return false;
  if (!allColours(saved.target) || !allColours(saved.board)) return false;
  for (int colour : saved.spareColours) {
    if (!isColour(colour)) return false;
  }
  if (readPatch(saved.board, saved.openPatch) != SpareColours{}) return false;
  return madeOfTargetPatches(saved);
}

std::optional<SavedGame> readSavedGame(FileChannels& files) {
  if (!openSave(files)) return std::nullopt;
  std::optional<ProgressNumbers> numbers = readAllNumbers(files);
  if (!numbers) return std::nullopt;
  // Points and total are taken as they are; everything else counts or places.
  for (std::size_t i = 0; i < numbers->size(); ++i) {
    if (i != kPointsAt && i != kTotalAt && !isWhole((*numbers)[i])) return std::nullopt;
  }
  SavedGame saved = savedGameOf(*numbers);
  if (!isPlayable(saved)) return std::nullopt;
  return saved;
}

void writeProgress(FileChannels& files, const GameState& state, bool keepOldSave) {
  try {
    // A save whose links lead nowhere is set aside first: no draft can be made
    // beside a file that cannot be found.
    const bool setAsideFirst = !files.resolves(kProgressName);
    if (setAsideFirst) keepRefusedSave(files);
    files.openDraftForOutput(kProgressName, kProgressOutput);
    writeLines(files, state);
    if (keepOldSave && !setAsideFirst) keepRefusedSave(files);
    files.commitDraft(kProgressOutput);
  } catch (const RuntimeFailure&) {
    files.discardDraft(kProgressOutput);
    throw;
  }
}

}  // namespace tesselor

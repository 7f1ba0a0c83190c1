// Fuzz target: any bytes as TESLR.PPT, then the game from start-up to the first quilt
// in play on the in-memory console, a few keys of play, and a quit. The save check
// takes a file only when all of it can be played, and takes it exactly as read; the
// game either resumes that quilt or starts a new series (keeping the refused file
// aside), never reads or writes outside its grids, keeps every invariant of the game
// state, and leaves a save behind that the next start takes again.
//
// Input: byte 0 bits 0-2 are the number of keys played before the quit, bits 3-4
// pick what the bytes make: 0-2 the file itself, 3 a game state that the game's own
// writer saves (so resuming is reached as often as a new series); bytes 1-2 are the
// keys (2 bits each: the four arrows); the rest is the file, or the game state.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/file_channels.h"
#include "files/progress_file.h"
#include "files/records_file.h"
#include "files/saved_game.h"
#include "game/flow.h"
#include "rules/game_state.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/memory_file_host.h"
#include "tests/support/test_console.h"

namespace tesselor {
namespace {

constexpr std::size_t kHeaderSize = 3;
constexpr int kQuilts = 50;
constexpr int kMaxColour = 31;  // 16-31 blink
constexpr int kMaxPoints = 20000;

// A data file every quilt of which can be played: colours by patch, so that every
// quilt repeats patches, with points that tell the quilts apart.
float dataPoints(int quilt) {
  return static_cast<float>(10 + 7 * quilt);
}
int dataColour(int quilt, int row, int column) {
  return ((row - 1) / 2 + (column - 1) / 2 + quilt) % 16;
}

std::string dataFileText() {
  std::string text;
  for (int quilt = 1; quilt <= kQuilts; ++quilt) {
    text += std::to_string(static_cast<int>(dataPoints(quilt)));
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column)
        text += " " + std::to_string(dataColour(quilt, row, column));
    text += "\r\n";
  }
  return text;
}

bool isColour(int value) {
  return value >= 0 && value <= kMaxColour;
}
bool isPatchPosition(int value) {
  return value >= 1 && value <= 11 && value % 2 == 1;
}
bool isWhole(float value) {
  return std::isfinite(value) && std::nearbyint(value) == value;
}

bool gridOfColours(const ColourGrid& grid) {
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      if (!isColour(grid.at(row, column))) return false;
  return true;
}

bool openPatchBlack(const ColourGrid& board, int openRow, int openCol) {
  return board.at(openRow, openCol) == 0 && board.at(openRow, openCol + 1) == 0 &&
         board.at(openRow + 1, openCol) == 0 && board.at(openRow + 1, openCol + 1) == 0;
}

using Patch = std::array<int, 4>;

std::vector<Patch> patchesOf(const ColourGrid& grid) {
  std::vector<Patch> patches;
  for (int r = 1; r <= kGridSize; r += 2)
    for (int c = 1; c <= kGridSize; c += 2)
      patches.push_back(
          {grid.at(r, c), grid.at(r, c + 1), grid.at(r + 1, c), grid.at(r + 1, c + 1)});
  std::sort(patches.begin(), patches.end());
  return patches;
}

// Mixing and moves only move patches: the board's patches, with the spare in the
// open patch's place, are the target's.
template <typename Game>
bool samePatches(const Game& game) {
  ColourGrid filled = game.board;
  filled.at(game.openPatch.row, game.openPatch.column) = game.spareColours[0];
  filled.at(game.openPatch.row, game.openPatch.column + 1) = game.spareColours[1];
  filled.at(game.openPatch.row + 1, game.openPatch.column) = game.spareColours[2];
  filled.at(game.openPatch.row + 1, game.openPatch.column + 1) = game.spareColours[3];
  return patchesOf(filled) == patchesOf(game.target);
}

// Everything a quilt in play must keep, whether from the file or from the game:
// the rule it breaks, or nullptr.
template <typename Game>
const char* brokenRule(const Game& game) {
  if (game.quiltNumber < 1 || game.quiltNumber > kQuilts) return "quilt number off 1-50";
  if (!std::isfinite(game.totalScore)) return "total not a number";
  if (!std::isfinite(game.quiltPoints)) return "points not a number";
  if (!isPatchPosition(game.openPatch.row) || !isPatchPosition(game.openPatch.column))
    return "open patch not odd within 1-11";
  if (!openPatchBlack(game.board, game.openPatch.row, game.openPatch.column))
    return "open patch not black";
  if (!gridOfColours(game.target) || !gridOfColours(game.board)) return "grid colour off 0-31";
  for (int colour : game.spareColours)
    if (!isColour(colour)) return "spare colour off 0-31";
  if (!samePatches(game)) return "board patches are not the target's";
  return nullptr;
}

template <typename Game>
void checkPlayable(const Game& game, const char* what) {
  const char* broken = brokenRule(game);
  FUZZ_CHECK(broken == nullptr, "%s: %s (quilt %d, open patch %d,%d)", what, broken,
             game.quiltNumber, game.openPatch.row, game.openPatch.column);
}

// The file's numbers as the game's reader reads them, if there are all 297.
std::optional<std::array<float, kProgressNumbers>> numbersIn(const std::string& file) {
  MemoryFileHost host;
  host.files[std::string(kProgressName)] = file;
  FileChannels channels(host);
  channels.openForInput(kProgressName, kQuiltSource);
  std::array<float, kProgressNumbers> numbers{};
  try {
    for (float& number : numbers) number = channels.readNumber(kQuiltSource);
  } catch (const RuntimeFailure& failure) {
    FUZZ_CHECK(failure.code() == kInputPastEndOfFile, "reading raised code %d", failure.code());
    return std::nullopt;
  }
  return numbers;
}

bool sameGrid(const ColourGrid& grid, const std::array<float, kProgressNumbers>& numbers,
              std::size_t first) {
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      if (static_cast<float>(grid.at(row, column)) != numbers[first++]) return false;
  return true;
}

// A save is taken exactly as its numbers read.
void checkTakenAsRead(const SavedGame& saved, const std::array<float, kProgressNumbers>& n) {
  FUZZ_CHECK(static_cast<float>(saved.quiltNumber) == n[0] && saved.quiltPoints == n[1] &&
                 saved.totalScore == n[2],
             "first line taken as %d %g %g, file has %g %g %g", saved.quiltNumber,
             saved.quiltPoints, saved.totalScore, n[0], n[1], n[2]);
  FUZZ_CHECK(sameGrid(saved.target, n, 3) && sameGrid(saved.board, n, 147), "grids not as read");
  FUZZ_CHECK(static_cast<float>(saved.openPatch.row) == n[291] &&
                 static_cast<float>(saved.openPatch.column) == n[292],
             "open patch not as read");
  for (std::size_t i = 0; i < 4; ++i)
    FUZZ_CHECK(static_cast<float>(saved.spareColours[i]) == n[293 + i], "spare not as read");
}

// Whole numbers only; clamped first, so that no value overflows an int.
int asInt(float whole) {
  return static_cast<int>(std::clamp(whole, -1e6f, 1e6f));
}

SavedGame savedGameFrom(const std::array<float, kProgressNumbers>& n) {
  SavedGame saved;
  saved.quiltNumber = asInt(n[0]);
  saved.quiltPoints = n[1];
  saved.totalScore = n[2];
  std::size_t next = 3;
  for (ColourGrid* grid : {&saved.target, &saved.board})
    for (int row = 1; row <= kGridSize; ++row)
      for (int column = 1; column <= kGridSize; ++column) grid->at(row, column) = asInt(n[next++]);
  saved.openPatch = {asInt(n[next++]), asInt(n[next++])};
  for (int& colour : saved.spareColours) colour = asInt(n[next++]);
  return saved;
}

// The save check alone: what it takes it takes whole and as read; what the game
// can play it does not turn down.
std::optional<SavedGame> checkSaveCheck(const std::string& file) {
  MemoryFileHost host;
  host.files[std::string(kProgressName)] = file;
  FileChannels channels(host);
  const std::optional<SavedGame> saved = readSavedGame(channels);
  FUZZ_CHECK(!channels.isOpen(kQuiltSource) && host.openCount() == 0, "save left open");
  FUZZ_CHECK(host.files.at(std::string(kProgressName)) == file, "the save check changed the file");
  const auto numbers = numbersIn(file);
  if (saved) {
    FUZZ_CHECK(numbers.has_value(), "a save of fewer than 297 numbers was taken");
    checkPlayable(*saved, "save taken");
    checkTakenAsRead(*saved, *numbers);
    FUZZ_CHECK(isPlayable(*saved), "isPlayable turns down a save that was taken");
  } else if (numbers && std::all_of(numbers->begin() + 3, numbers->end(), isWhole) &&
             isWhole((*numbers)[0]) && file.size() <= kLargestSave) {
    // Points and total may be anything: a player's quilt file gives any points.
    const SavedGame asRead = savedGameFrom(*numbers);
    FUZZ_CHECK(brokenRule(asRead) != nullptr, "a playable save was turned down (quilt %d)",
               asRead.quiltNumber);
  }
  return saved;
}

// A save the game's own writer makes from any state the game can be in: any points
// a quilt file may give, the totals they lead to, blinking colours, and a board
// that is the target's patches in any order, one taken out.
std::string writtenSave(FuzzedDataProvider& in) {
  GameState state;
  state.quiltNumber = in.ConsumeIntegralInRange(1, kQuilts);
  state.quiltPoints = static_cast<float>(in.ConsumeIntegralInRange(-kMaxPoints, kMaxPoints));
  state.totalScore = static_cast<float>(in.ConsumeIntegralInRange(-kMaxPoints, 2 * kMaxPoints));
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      state.target.at(row, column) = in.ConsumeIntegralInRange(0, kMaxColour);
  std::array<int, 36> order{};
  for (int i = 0; i < 36; ++i) order[i] = i;
  for (int i = 35; i > 0; --i) std::swap(order[i], order[in.ConsumeIntegralInRange(0, i)]);
  for (int i = 0; i < 36; ++i) {
    const int fromRow = 2 * (order[i] / 6) + 1, fromCol = 2 * (order[i] % 6) + 1;
    const int toRow = 2 * (i / 6) + 1, toCol = 2 * (i % 6) + 1;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c)
        state.board.at(toRow + r, toCol + c) = state.target.at(fromRow + r, fromCol + c);
  }
  state.openPatch = {2 * in.ConsumeIntegralInRange(0, 5) + 1,
                     2 * in.ConsumeIntegralInRange(0, 5) + 1};
  state.spareColours = {state.board.at(state.openPatch.row, state.openPatch.column),
                        state.board.at(state.openPatch.row, state.openPatch.column + 1),
                        state.board.at(state.openPatch.row + 1, state.openPatch.column),
                        state.board.at(state.openPatch.row + 1, state.openPatch.column + 1)};
  for (int r = state.openPatch.row; r <= state.openPatch.row + 1; ++r)
    for (int c = state.openPatch.column; c <= state.openPatch.column + 1; ++c)
      state.board.at(r, c) = 0;
  MemoryFileHost host;
  FileChannels channels(host);
  writeProgress(channels, state);
  return host.files.at(std::string(kProgressName));
}

void checkNewSeries(const SavedGame& after, int moves) {
  FUZZ_CHECK(after.quiltNumber == 1 && after.totalScore == 0 && after.quiltPoints == dataPoints(1),
             "new series saved as quilt %d, %g points, total %g", after.quiltNumber,
             after.quiltPoints, after.totalScore);
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      FUZZ_CHECK(after.target.at(row, column) == dataColour(1, row, column), "quilt 1 target");
  if (moves == 0)
    FUZZ_CHECK(after.openPatch.row == 11 && after.openPatch.column == 1, "new quilt's open patch");
  FUZZ_CHECK(samePatches(after), "board patches are not the target's");
}

void checkResumed(const SavedGame& before, const SavedGame& after, int moves) {
  FUZZ_CHECK(after.quiltNumber == before.quiltNumber && after.quiltPoints == before.quiltPoints &&
                 after.totalScore == before.totalScore && after.target == before.target &&
                 after.spareColours == before.spareColours,
             "resumed quilt %d saved as quilt %d", before.quiltNumber, after.quiltNumber);
  if (moves == 0) {
    FUZZ_CHECK(after.board == before.board && after.openPatch.row == before.openPatch.row &&
                   after.openPatch.column == before.openPatch.column,
               "a quit without a move changed the board");
  }
}

const std::string kArrows[4] = {extendedKey(kScanUp), extendedKey(kScanDown),
                                extendedKey(kScanLeft), extendedKey(kScanRight)};

// The game from start-up to a quit, as a player at the terminal would run it.
void playAndQuit(const std::string& file, const std::optional<SavedGame>& saved, int moves,
                 unsigned keyBits, bool fromWriter) {
  testing::TestConsole tc;
  tc.files.files[std::string(kProgressName)] = file;
  static const std::string kDataFile = dataFileText();
  tc.files.files[std::string(kQuiltDataName)] = kDataFile;
  tc.keys.type("k");  // the title's wait
  for (int i = 0; i < moves; ++i) tc.keys.type(kArrows[(keyBits >> (2 * i)) & 3]);
  tc.keys.type("q");
  tc.keys.type("k");  // the exit screen's wait

  GameFlow flow(tc.console);
  const int status = flow.run();
  FUZZ_CHECK(tc.files.openCount() == 0, "a file stayed open");
  for (const auto& [name, content] : tc.files.files)
    FUZZ_CHECK(name == kProgressName || name == kQuiltDataName || name == kRefusedSaveName ||
                   name == kRecordsName || name == kSetAsideRecordsName,
               "a file %s was left behind", name.c_str());
  if (!saved && status == kExitNormal)
    FUZZ_CHECK(tc.files.files.at(std::string(kRefusedSaveName)) == file,
               "the refused save was not kept aside whole");
  // Only a quilt finished by the moves can take the quit key away from the move loop.
  if (status != kExitNormal) {
    FUZZ_CHECK(moves > 0 && status == kExitTerminalGone, "the game ended with status %d", status);
    return;
  }
  checkPlayable(flow.state(), "game state at the quit");

  MemoryFileHost after;
  after.files[std::string(kProgressName)] = tc.files.files.at(std::string(kProgressName));
  FileChannels channels(after);
  const std::optional<SavedGame> resaved = readSavedGame(channels);
  FUZZ_CHECK(resaved.has_value(), "the game's own save is turned down at the next start");
  if (saved) {
    checkResumed(*saved, *resaved, moves);
    // Resuming and quitting at once writes the same file again, to the byte.
    if (moves == 0 && fromWriter)
      FUZZ_CHECK(after.files.at(std::string(kProgressName)) == file,
                 "the save was not rewritten as it was");
  } else {
    checkNewSeries(*resaved, moves);
  }
}

}  // namespace
}  // namespace tesselor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselor;
  if (size < kHeaderSize) return 0;
  const int moves = data[0] & 7;
  const bool fromWriter = ((data[0] >> 3) & 3) == 3;
  const unsigned keyBits = data[1] | (data[2] << 8);
  std::string file;
  if (fromWriter) {
    FuzzedDataProvider in(data + kHeaderSize, size - kHeaderSize);
    file = writtenSave(in);
  } else {
    file.assign(reinterpret_cast<const char*>(data) + kHeaderSize, size - kHeaderSize);
  }
  const std::optional<SavedGame> saved = checkSaveCheck(file);
  if (fromWriter) FUZZ_CHECK(saved.has_value(), "a save from the game's own writer is turned down");
  playAndQuit(file, saved, moves, keyBits, fromWriter);
  return 0;
}

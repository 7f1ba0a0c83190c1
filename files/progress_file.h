// ProgressFile: TESLR.PPT, the saved game. Four CR LF lines of 297 numbers in the
// plain number form: quilt number, points, total; the target; the board; the open
// patch and the spare patch. Read whole and checked before any of it is used;
// written beside the old save and swapped in only once it is complete.
#pragma once

#include <optional>
#include <string_view>

#include "console/file_channels.h"
#include "files/saved_game.h"
#include "game/game_state.h"

namespace tesselor {

inline constexpr std::string_view kProgressName = "TESLR.PPT";
// The new save is written here first, so a failing save never harms the old one.
inline constexpr std::string_view kProgressDraftName = "TESLR.NEW";

inline constexpr int kProgressNumbers = 297;
inline constexpr float kMaxTotalScore = 9999;

// Opens TESLR.PPT on the quilt source channel, reads all of it and closes it again.
// A missing file raises failure 53. A file that is short, unreadable or breaks the
// game's invariants gives nullopt: it is left as it is, and the game starts anew.
std::optional<SavedGame> readSavedGame(FileChannels& files);

// True when every value can be played: quilt 1-50, points not negative, total 0-9999,
// colours 0-15, the open patch odd within 1-11 and black on the board.
bool isPlayable(const SavedGame& saved);

// Writes the quilt in play. On any failure the draft is removed, TESLR.PPT keeps
// its old content, and the RuntimeFailure goes on to the caller.
void writeProgress(FileChannels& files, const GameState& state);

}  // namespace tesselor

// ProgressFile: TESLR.PPT, the saved game. Four CR LF lines of 297 numbers in the
// plain number form: quilt number, points, total; the target; the board; the open
// patch and the spare patch. Read whole and checked before any of it is used;
// written beside the old save and swapped in only once it is complete; a save the
// game could not take is kept aside, never written over.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/file_channels.h"
#include "files/saved_game.h"
#include "rules/game_state.h"

namespace tesselor {

inline constexpr std::string_view kProgressName = "TESLR.PPT";
// Where a save the game could not take goes before a new save is put in its place:
// the first of TESLR.BAD, TESLR2.BAD, TESLR3.BAD ... that is free, with no low
// ceiling on the number, so a save is never refused for want of a name. A
// TESLR.PPT whose links lead nowhere (a loop of links) is set aside the same way.
inline constexpr std::string_view kRefusedSaveName = "TESLR.BAD";

inline constexpr int kProgressNumbers = 297;
// A real save is about 1.1 KiB; anything this big is not one and is not read at all.
inline constexpr std::uint64_t kLargestSave = 64 * 1024;

// Opens TESLR.PPT on the quilt source channel, reads all of it and closes it again.
// A missing file raises failure 53. A file that cannot be opened or read, is short or
// too big, or cannot be played gives nullopt: it is left as it is, and the game
// starts anew.
std::optional<SavedGame> readSavedGame(FileChannels& files);

// True when the saved quilt can be played: quilt 1-50, colours 0-31 (16-31 blink),
// the open patch odd within 1-11 and black on the board, and the board with the
// spare patch put back made of the target's patches, so it can still be finished.
// Points and total may be any number the file holds: a player's quilt file may give
// any points, and the total follows them.
bool isPlayable(const SavedGame& saved);

// Writes the quilt in play. With `keepOldSave`, the file now under TESLR.PPT is first
// moved aside under a TESLR.BAD name, as is, first, a TESLR.PPT whose links lead
// nowhere. On any failure the draft is removed, TESLR.PPT is as it was (or, with
// `keepOldSave` or links that lead nowhere, already aside), and the RuntimeFailure
// goes on to the caller.
void writeProgress(FileChannels& files, const GameState& state, bool keepOldSave = false);

}  // namespace tesselor

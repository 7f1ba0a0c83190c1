// The shipped files in the player's game folder. A file that is missing (under
// its name in any case: the game finds it in any case too) is copied in; a copy
// the player has left exactly as it was shipped is brought up to date when the
// game now ships another; any other file is the player's and is never touched.
// What was copied is remembered in `.shipped-copies`, one "SHA-256  NAME" line
// a file, the form `sha256sum` writes.
//
// Only regular files are read, never through a link; a copy is written as a
// draft of its own ("<name>.draft-<pid>-<count>", as the game writes its saves)
// and renamed into place, and the draft is removed when anything fails; the
// game sweeps the drafts of a launcher killed in between. Nothing here stops the
// game: a folder the player cannot write, a full disk or a shipped file missing
// only leave the folder as it was. Call it in the game folder, holding the
// folder's lock, so two starts never meet.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tesselor::host {

inline constexpr std::array<const char*, 2> kShippedNames = {"TESLR.DAT", "TESLR.DOC"};
inline constexpr const char* kShippedCopiesRecord = ".shipped-copies";

// Copies in and refreshes the shipped files of `shippedFolder` in the current
// directory.
void refreshShippedCopies(const std::string& shippedFolder);

// The record's text read back: each name's checksum as last recorded.
std::map<std::string, std::string> readCopiesRecord(std::string_view text);

// The record with `name`'s line replaced by one for `checksum`; other lines stay.
std::string recordCopy(std::string_view text, std::string_view name, std::string_view checksum);

// The SHA-256 of `bytes`, in lower-case hex.
std::string sha256Hex(std::string_view bytes);

}  // namespace tesselor::host

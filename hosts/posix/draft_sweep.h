// Drafts left behind. A save is written as "TESLR.PPT.draft-<pid>-<count>" and
// renamed over the save; a game killed in between leaves its draft, and a game
// killed again and again would leave them piling up. At start the drafts in the
// game folder whose process is gone are removed: only names of exactly that
// pattern (the save's name in any case, as the game writes through the player's
// own), only regular files, never what a link leads to. A live game's draft (one
// saving through a link into this folder, say) is left alone.
#pragma once

#include <string>
#include <string_view>

namespace tesselor {

// The pid whose draft `name` is, for a draft of `saveName`; 0 when it is none.
long draftOwner(std::string_view name, std::string_view saveName);

// Removes the drafts of `saveName` in the current directory whose process is gone.
void sweepDeadDrafts(std::string_view saveName);

}  // namespace tesselor

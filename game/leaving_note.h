// The line the game leaves in the shell when the player has left without a quit
// key (Ctrl-C, a closed window, a signal): the play screen is of no use there,
// but whether the quilt in play was kept, and where, is.
#pragma once

#include <string>
#include <string_view>

#include "game/flow.h"

namespace tesselor {

// "Quilt 7 saved in ~/.local/share/tesselor." or, when the save failed,
// "Quilt 7 NOT saved in ~/.local/share/tesselor: Disk full." An empty folder
// (one that cannot be named) is left out.
std::string leavingNote(const SaveOutcome& save, std::string_view folder);

}  // namespace tesselor

// The page's life as the program sees it, checked after every wait. A page that
// is closing (or a game another tab takes over) ends the game as a hang-up does
// in the terminal; a page that is hidden asks the game to keep what leaving would
// keep, and the game stays where it is, on whatever screen it is.
#pragma once

#include <functional>

namespace tesselor::web {

// Keeps what leaving would keep while the game goes on.
using Keeper = std::function<void()>;
void setKeeper(Keeper keeper);

// Throws HostInterrupt when the page is leaving; runs the keeper when the page
// has asked for a keep.
void afterWait();

}  // namespace tesselor::web

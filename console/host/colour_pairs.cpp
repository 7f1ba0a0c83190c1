// Colour pairs on demand.
#include "console/host/colour_pairs.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace tesselor::host {

int ColourPairs::pairFor(int foreground, int background) {
  // Settled before the key is built, so without default colours a request for (-1, 4) shares the
  // pair of (4, 4).
  if (foreground < 0 && !defaultColours_) foreground = background;
  const auto key = std::make_pair(foreground, background);
  if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
  if (next_ >= COLOR_PAIRS || init_pair(static_cast<short>(next_), static_cast<short>(foreground),
                                        static_cast<short>(background)) == ERR) {
    // Nothing is stored and next_ stays put, so a later call for these colours tries again.
    return 0;
  }
  pairs_.emplace(key, next_);
  return next_++;
}

}  // namespace tesselor::host

// Curses colour pairs, made on first use and kept: a game screen needs a few
// dozen of the terminal's pairs, never all of them.
#pragma once

#include <map>
#include <utility>

namespace tesselor::host {

class ColourPairs {
 public:
  // defaultColours: curses may use the terminal's own colours (-1) in a pair.
  explicit ColourPairs(bool defaultColours) : defaultColours_(defaultColours) {}

  // The pair for these terminal colours; pair 0 (the terminal's own colours)
  // once the terminal has no pairs left to give. A foreground of -1 means any:
  // the terminal's own where it can, so only the background needs sending.
  int pairFor(int foreground, int background);

 private:
  bool defaultColours_;
  std::map<std::pair<int, int>, int> pairs_;
  int next_ = 1;
};

}  // namespace tesselor::host

// The release the tests expect every piece of the game to name: the top entry
// of debian/changelog, read here on its own (not through the build's reading of
// it), so a version written anywhere by hand shows as a disagreement.
#pragma once

#include <string>

namespace tesselor {

struct ReleaseEntry {
  std::string version;  // "1.0", as the changelog writes it
  std::string date;     // YYYY-MM-DD
};

// The top entry of debian/changelog; empty fields when it cannot be read.
ReleaseEntry newestRelease();

}  // namespace tesselor

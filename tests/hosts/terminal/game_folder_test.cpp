// The game folder as the player reads it: the home folder written "~", and only
// a real home folder at that.
#include "hosts/terminal/game_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace tesselor::host {
namespace {

struct FolderCase {
  const char* path;
  const char* home;
  const char* shown;
};

TEST(GameFolder, HomeIsWrittenAsTildeOnlyWhenThePathIsInsideIt) {
  const FolderCase cases[] = {
      {"/home/ann/.local/share/tesselor", "/home/ann", "~/.local/share/tesselor"},
      {"/home/ann", "/home/ann", "~"},
      {"/home/ann/games", "/home/ann/", "~/games"},           // a home ending in a slash
      {"/home/anna/games", "/home/ann", "/home/anna/games"},  // a longer name, not inside
      {"/srv/games/tesselor", "/home/ann", "/srv/games/tesselor"},
      {"/srv/games", nullptr, "/srv/games"},
      {"/srv/games", "", "/srv/games"},
      {"/srv/games", "/", "/srv/games"},           // every path lies inside the root
      {"/home/ann/x", "home/ann", "/home/ann/x"},  // a relative home is no home
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " with HOME " + (c.home ? c.home : "unset"));
    EXPECT_EQ(withHomeAsTilde(c.path, c.home), c.shown);
  }
}

}  // namespace
}  // namespace tesselor::host

// The line left in the shell after leaving without a quit key.
#include "game/leaving_note.h"

#include <gtest/gtest.h>

namespace tesselor {
namespace {

TEST(LeavingNote, SaysWhetherTheQuiltWasSavedWhereAndWhyNot) {
  EXPECT_EQ(leavingNote({7, ""}, "~/.local/share/tesselor"),
            "Quilt 7 saved in ~/.local/share/tesselor.");
  EXPECT_EQ(leavingNote({12, "Disk full"}, "/srv/games"),
            "Quilt 12 NOT saved in /srv/games: Disk full.");
  EXPECT_EQ(leavingNote({3, "Path not found"}, ""), "Quilt 3 NOT saved: Path not found.");
}

}  // namespace
}  // namespace tesselor

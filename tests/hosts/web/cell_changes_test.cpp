// The canvas's frame diff: a frame carries exactly the cells that changed since
// the last one, and a width switch redraws the whole screen.
#include "hosts/web/cell_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/text_screen.h"

namespace tesselor::web {
namespace {

struct Unpacked {
  int index, code, foreground, background;
  bool blink;
  bool operator==(const Unpacked&) const = default;
};

Unpacked unpack(std::uint32_t value) {
  return {static_cast<int>(value & 0x7ff), static_cast<int>(value >> 11 & 0xff),
          static_cast<int>(value >> 19 & 15), static_cast<int>(value >> 23 & 7),
          (value >> 26 & 1) != 0};
}

TEST(CellChanges, FirstFrameAndWidthSwitchCarryEveryCell) {
  TextScreen screen(80);
  CellChanges changes;
  EXPECT_TRUE(changes.widthChanged(screen));
  EXPECT_EQ(changes.take(screen).size(), 80u * 25u);
  EXPECT_FALSE(changes.widthChanged(screen));
  EXPECT_TRUE(changes.take(screen).empty());

  screen.setWidth(40);
  EXPECT_TRUE(changes.widthChanged(screen));
  EXPECT_EQ(changes.take(screen).size(), 40u * 25u);
}

TEST(CellChanges, LaterFramesCarryOnlyTheChangedCellsPacked) {
  TextScreen screen(80);
  screen.setWidth(40);
  CellChanges changes;
  changes.take(screen);

  screen.locate(25, 39);
  screen.setColours(28, 5);  // blinking light red on magenta
  screen.printText(std::string(1, kBlock) + "A", false);
  screen.locate(1, 1);
  screen.setColours(7, 0);
  screen.printText(" ", false);  // the same as shown: not sent again

  std::vector<Unpacked> got;
  for (std::uint32_t value : changes.take(screen)) got.push_back(unpack(value));
  EXPECT_EQ(got, (std::vector<Unpacked>{{24 * 40 + 38, 219, 12, 5, true},
                                        {24 * 40 + 39, 'A', 12, 5, true}}));
  EXPECT_TRUE(changes.take(screen).empty());
}

// The usual change on the board is a block taking another colour: the same
// character, so a diff that looked at characters alone would lose it.
TEST(CellChanges, ACellWhoseColoursAloneChangeIsSent) {
  struct Case {
    const char* what;
    int foreground, background;  // as setColours takes them: 16 and up blink
    Unpacked sent;
  };
  const Case cases[] = {
      {"a block in another colour", 4, 0, {2 * 40 + 4, 219, 4, 0, false}},
      {"on another background", 2, 3, {2 * 40 + 4, 219, 2, 3, false}},
      {"starting to blink", 18, 0, {2 * 40 + 4, 219, 2, 0, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen screen(40);
    screen.locate(3, 5);
    screen.setColours(2, 0);
    screen.printText(std::string(1, kBlock), false);
    CellChanges changes;
    changes.take(screen);

    screen.locate(3, 5);
    screen.setColours(c.foreground, c.background);
    screen.printText(std::string(1, kBlock), false);
    std::vector<Unpacked> got;
    for (std::uint32_t value : changes.take(screen)) got.push_back(unpack(value));
    EXPECT_EQ(got, std::vector<Unpacked>{c.sent});
  }
}

}  // namespace
}  // namespace tesselor::web

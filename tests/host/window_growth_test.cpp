// Which windows are asked to grow, to what size, and how the request is spelt.
#include "console/host/window_growth.h"

#include <gtest/gtest.h>

namespace tesselor::host {
namespace {

// TERM must name an emulator itself, and TMUX and STY must both be unset or empty. The
// screen.xterm-256color case rules out searching for xterm anywhere in the name.
TEST(WindowGrowth, AsksOnlyATerminalEmulatorsWindow) {
  const struct {
    const char* term;
    const char* tmux;
    const char* sty;
    bool asked;
  } cases[] = {
      {"xterm-256color", nullptr, nullptr, true},
      {"foot", nullptr, nullptr, true},
      {"xterm-256color", "", "", true},  // set but empty: not inside either
      {"linux", nullptr, nullptr, false},
      {"screen.xterm-256color", nullptr, nullptr, false},
      {"tmux-256color", nullptr, nullptr, false},
      {"xterm-256color", "/tmp/tmux-1000/default,42,0", nullptr, false},
      {"xterm-256color", nullptr, "1234.pts-0.host", false},
      {"dumb", nullptr, nullptr, false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(isEmulatorWindow(test.term, test.tmux, test.sty), test.asked)
        << (test.term ? test.term : "(no TERM)") << " tmux=" << (test.tmux ? test.tmux : "-")
        << " sty=" << (test.sty ? test.sty : "-");
  }
}

// Each side is judged separately, and the least width accepted is not the width asked for: 40
// columns are left alone, while 39 become 80. A side that is long enough keeps its size, so 24x132
// becomes 25x132, not 25x80.
TEST(WindowGrowth, GrowsOnlyWhatIsShortAndLeavesAWindowThatFits) {
  const struct {
    WindowSize size;
    std::optional<WindowSize> grown;
  } cases[] = {
      {{24, 80}, WindowSize{25, 80}}, {{24, 132}, WindowSize{25, 132}},
      {{30, 39}, WindowSize{30, 80}}, {{10, 20}, WindowSize{25, 80}},
      {{25, 40}, std::nullopt},       {{25, 80}, std::nullopt},
      {{50, 200}, std::nullopt},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(grownSize(test.size), test.grown) << test.size.rows << "x" << test.size.columns;
  }
  // Rows go before columns in this xterm resize sequence; swapped, it would ask for 132 rows.
  EXPECT_EQ(windowSizeRequest({25, 132}), "\x1b[8;25;132t");
}

}  // namespace
}  // namespace tesselor::host

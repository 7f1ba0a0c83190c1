// Which windows are asked to grow, to what size, and how the request is spelt.
#include "hosts/terminal/window_growth.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace tesselor::host {
namespace {

// The three values are passed in as arguments, so this table needs no environment setup. A name
// that is accepted by itself is still refused when either of the other two is non-empty:
// "xterm-256color" passes alone but fails with a tmux value beside it.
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

// Rows and columns are raised separately and never lowered: 24x132 becomes 25x132, and 30x39
// becomes 30x80. The column threshold is not the target, since 25x40 is left alone while 39
// columns are raised to 80.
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
  EXPECT_EQ(windowSizeRequest({25, 132}), "\x1b[8;25;132t");
}

// A pipe stands in for the terminal: what is written to it is what the window
// would be asked.
class WindowGrowthRequests : public testing::Test {
 protected:
  // WindowGrowth consults the process environment, so a run started inside tmux or screen would
  // otherwise suppress the requests these tests expect.
  void SetUp() override {
    ASSERT_EQ(pipe(pipe_), 0);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("TMUX");
    unsetenv("STY");
  }
  void TearDown() override {
    close(pipe_[0]);
    close(pipe_[1]);
  }
  // Makes a single read of at most 64 bytes. It blocks if the pipe is empty, because the write end
  // is still open, so something must have been written first.
  std::string written() {
    char buffer[64];
    const ssize_t got = read(pipe_[0], buffer, sizeof buffer);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
  }
  int pipe_[2] = {-1, -1};
};

TEST_F(WindowGrowthRequests, AsksOnceAndPutsBackOnlyTheSizeItMade) {
  WindowGrowth growth;
  growth.growIfTooSmall(pipe_[1], {24, 80});
  EXPECT_EQ(written(), "\x1b[8;25;80t");
  growth.growIfTooSmall(pipe_[1], {24, 80});
  // The marker keeps the read from blocking when nothing was sent; a second request would show up
  // ahead of it.
  ASSERT_EQ(write(pipe_[1], "-", 1), 1);
  EXPECT_EQ(written(), "-") << "asked once only";

  // The argument is the window's current size. It matches the 25x80 that was asked for, so the
  // request returns to the original 24x80.
  EXPECT_EQ(growth.restoreRequest({{25, 80}}), "\x1b[8;24;80t");
  EXPECT_EQ(growth.restoreRequest(), "\x1b[8;24;80t") << "size unknown: put back all the same";
  EXPECT_EQ(growth.restoreRequest({{40, 120}}), "") << "the player's own size stays";
}

TEST_F(WindowGrowthRequests, NeverAsksWhenTheWindowFitsOrIsNotAnEmulators) {
  setenv("TMUX", "/tmp/tmux-0/default,1,0", 1);
  WindowGrowth insideTmux;
  insideTmux.growIfTooSmall(pipe_[1], {24, 80});
  // Cleared before the second object is tried, so that its silence can come only from the size.
  unsetenv("TMUX");
  WindowGrowth bigEnough;
  bigEnough.growIfTooSmall(pipe_[1], {25, 80});
  ASSERT_EQ(write(pipe_[1], "-", 1), 1);
  EXPECT_EQ(written(), "-");
  EXPECT_EQ(insideTmux.restoreRequest(), "");
  EXPECT_EQ(bigEnough.restoreRequest(), "");
}

}  // namespace
}  // namespace tesselor::host

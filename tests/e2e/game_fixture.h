// The fixture most end-to-end tests share: the game started with the built
// quilt data, and the quilts of that file for the expected values.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/e2e/test_paths.h"
#include "tests/harness/game_files.h"
#include "tests/harness/game_screens.h"

namespace tesselor::e2e {

class GameTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(builtQuiltData())) GTEST_SKIP() << "TESLR.DAT has not been built";
    quilts_ = readQuiltData(builtQuiltData());
    ASSERT_EQ(quilts_.size(), 50u);
  }

  TerminalSession& start(SessionOptions options = gameOptions()) {
    session_ = std::make_unique<TerminalSession>(options);
    return *session_;
  }

  // Started, past the title, at the move loop of the first quilt.
  TerminalSession& startPlaying(SessionOptions options = gameOptions()) {
    TerminalSession& session = start(std::move(options));
    EXPECT_TRUE(e2e::startPlaying(session)) << session.dump();
    return session;
  }

  const Quilt& quilt(int number) const { return quilts_.at(static_cast<std::size_t>(number - 1)); }

  std::vector<Quilt> quilts_;
  std::unique_ptr<TerminalSession> session_;
};

// The formatted number form: right-aligned in `width` columns.
inline std::string formatted(int value, int width) {
  std::string digits = std::to_string(value);
  return std::string(digits.size() < static_cast<std::size_t>(width) ? width - digits.size() : 0,
                     ' ') +
         digits;
}

}  // namespace tesselor::e2e

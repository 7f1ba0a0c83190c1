// KeyReader over a pipe: keys wait in order, a keyboard buffer's worth of them,
// a lone Escape arrives after the timeout and not before, the end of input is
// noted, a wake-up ends a wait.
#include "hosts/terminal/key_reader.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tesselor::host {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class KeyReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(input_), 0);
    ASSERT_EQ(pipe(wake_), 0);
  }
  void TearDown() override {
    for (int fd : {input_[0], input_[1], wake_[0], wake_[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(input_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void hangUp() {
    close(input_[1]);
    input_[1] = -1;
  }

  int input_[2] = {-1, -1};
  int wake_[2] = {-1, -1};
};

TEST_F(KeyReaderTest, KeysTypedEarlyWaitInOrder) {
  KeyReader reader(input_[0]);
  type("ab\x1b[AQ");
  type("\r\n>");
  reader.readAvailable();
  const std::vector<std::string> expected = {"a", "b", std::string{'\0', 72}, "Q", "\r", ">"};
  for (const std::string& key : expected) {
    EXPECT_EQ(reader.takeKey(), key);
  }
  EXPECT_EQ(reader.takeKey(), std::nullopt);
  EXPECT_FALSE(reader.ended());
}

TEST_F(KeyReaderTest, LoneEscapeArrivesOnlyAfterTheTimeout) {
  KeyReader reader(input_[0]);
  type("\x1b");
  const auto typedAt = Clock::now();
  reader.readAvailable();
  EXPECT_EQ(reader.takeKey(), std::nullopt);
  std::optional<std::string> key;
  while (!key && Clock::now() - typedAt < 1s) {  // the same loop as the terminal's
    reader.waitForInput(wake_[0]);
    reader.readAvailable();
    key = reader.takeKey();
  }
  EXPECT_EQ(key, "\x1b");
  const auto waited = Clock::now() - typedAt;
  EXPECT_GE(waited, kPendingTimeout);
  EXPECT_LT(waited, kPendingTimeout + 500ms);
}

TEST_F(KeyReaderTest, SequenceSplitAcrossWritesIsOneKey) {
  KeyReader reader(input_[0]);
  type("\x1b");
  reader.readAvailable();
  EXPECT_EQ(reader.takeKey(), std::nullopt);
  type("[B");
  reader.waitForInput(wake_[0]);
  reader.readAvailable();
  EXPECT_EQ(reader.takeKey(), (std::string{'\0', 80}));
  EXPECT_EQ(reader.takeKey(), std::nullopt);
}

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

// A keyboard buffer's worth is kept and the rest dropped, but the input is read
// to its end either way, so it never stays readable with nobody reading it.
TEST_F(KeyReaderTest, HoldsABufferfulOfKeysAndDropsTheRestOfAFlood) {
  KeyReader reader(input_[0]);
  type("abcdefghijklmnop" + std::string(60'000, 'x') + "\x1b[A");
  reader.readAvailable();
  EXPECT_FALSE(readable(input_[0])) << "the flood was left in the input";
  std::string kept;
  while (auto key = reader.takeKey()) kept += *key;
  EXPECT_EQ(kept, "abcdefghijklmnop");
  ASSERT_EQ(kMostHeldKeys, kept.size());

  type("q");  // room again once the keys are taken
  reader.readAvailable();
  EXPECT_EQ(reader.takeKey(), "q");
}

TEST_F(KeyReaderTest, KeysBeforeTheEndOfInputStillCount) {
  KeyReader reader(input_[0]);
  type("x\x1b");
  hangUp();
  reader.readAvailable();
  EXPECT_EQ(reader.takeKey(), "x");
  // A short read takes all there was, so the end is met by the next look, the
  // one the terminal's wait makes; it settles the Escape at once.
  reader.waitForInput(wake_[0]);
  reader.readAvailable();
  EXPECT_TRUE(reader.ended());
  EXPECT_EQ(reader.takeKey(), "\x1b");
  EXPECT_EQ(reader.takeKey(), std::nullopt);
  auto before = Clock::now();
  reader.waitForInput(wake_[0]);  // must not block once the input is gone
  EXPECT_LT(Clock::now() - before, 100ms);
  // A wait with a limit (a pause) lasts its time: the ended input, readable
  // for ever, must not cut it short and make the pause spin.
  before = Clock::now();
  reader.waitForInput(wake_[0], 50ms);
  EXPECT_GE(Clock::now() - before, 45ms);
}

TEST_F(KeyReaderTest, WakeUpEndsAWaitWithoutKeys) {
  KeyReader reader(input_[0]);
  std::thread waker([this] {
    std::this_thread::sleep_for(30ms);
    const char byte = 0;
    ASSERT_EQ(write(wake_[1], &byte, 1), 1);
  });
  const auto before = Clock::now();
  reader.waitForInput(wake_[0]);
  const auto waited = Clock::now() - before;
  waker.join();
  EXPECT_GE(waited, 25ms);
  EXPECT_LT(waited, 1s);
  reader.readAvailable();
  EXPECT_EQ(reader.takeKey(), std::nullopt);
}

}  // namespace
}  // namespace tesselor::host

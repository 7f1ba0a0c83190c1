// The tone queue's timing and checks on a fake clock, the real clock's sleeps
// across signals, and the pauses.
#include "console/speaker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/presenter.h"
#include "console/timing.h"

namespace tesselor {
namespace {

constexpr double kTick = 1 / kTicksPerSecond;

// Everything the speaker does, in order, with the fake time it happened at.
struct Journal {
  std::vector<std::string> events;
  double time = 0;
  void note(const std::string& what) { events.push_back(what + "@" + std::to_string(time)); }
};

std::string at(const std::string& what, double time) {
  return what + "@" + std::to_string(time);
}

class JournalSink : public ToneSink {
 public:
  explicit JournalSink(Journal& journal) : journal_(journal) {}
  void play(int frequency, double seconds) override {
    journal_.note("play " + std::to_string(frequency) + " " + std::to_string(seconds));
  }
  void stop() override { journal_.note("stop"); }

 private:
  Journal& journal_;
};

class JournalClock : public SpeakerClock {
 public:
  explicit JournalClock(Journal& journal) : journal_(journal) {}
  double now() override { return journal_.time; }
  void sleepUntil(double t) override {
    journal_.note("sleep");
    if (t > journal_.time) journal_.time = t;
  }

 private:
  Journal& journal_;
};

class JournalPresenter : public Presenter {
 public:
  explicit JournalPresenter(Journal& journal) : journal_(journal) {}
  void present() override { journal_.note("present"); }

 private:
  Journal& journal_;
};

class SpeakerTest : public ::testing::Test {
 protected:
  std::string play(int frequency, double ticks, double time) {
    return at("play " + std::to_string(frequency) + " " + std::to_string(ticks * kTick), time);
  }

  Journal journal;
  JournalSink sink{journal};
  JournalClock clock{journal};
  JournalPresenter presenter{journal};
  Speaker speaker{sink, clock, presenter};
};

TEST_F(SpeakerTest, EachCallWaitsOnlyForTheToneBeforeIt) {
  // The match sound: beep, rest, beep. The sink hears each tone as the call
  // comes, so it can follow the sounding one seamlessly; the call itself returns
  // when its tone starts, after showing the screen.
  speaker.playTone(800, 2);
  EXPECT_EQ(journal.time, 0);
  speaker.playTone(0, 2);
  EXPECT_DOUBLE_EQ(journal.time, 2 * kTick);
  speaker.playTone(800, 2);
  EXPECT_DOUBLE_EQ(journal.time, 4 * kTick);
  const std::vector<std::string> expected = {play(800, 2, 0),         play(0, 2, 0),
                                             at("present", 0),        at("sleep", 0),
                                             play(800, 2, 2 * kTick), at("present", 2 * kTick),
                                             at("sleep", 2 * kTick)};
  EXPECT_EQ(journal.events, expected);
}

// The host lets a pause run on while the game draws; the tone starts only once
// it is over, and the tone after it is timed from there.
TEST(SpeakerPause, ToneWaitsForThePauseInProgressAndIsTimedFromItsEnd) {
  struct PausingPresenter : JournalPresenter {
    using JournalPresenter::JournalPresenter;
    void finishPause() override { journal->time = std::max(journal->time, pauseEnd); }
    Journal* journal = nullptr;
    double pauseEnd = 0;
  };
  Journal journal;
  JournalSink sink{journal};
  JournalClock clock{journal};
  PausingPresenter presenter{journal};
  presenter.journal = &journal;
  presenter.pauseEnd = 0.05;
  Speaker speaker{sink, clock, presenter};
  speaker.playTone(800, 2);
  speaker.playTone(0, 2);
  EXPECT_EQ(journal.events.front(), at("play 800 " + std::to_string(2 * kTick), 0.05));
  EXPECT_DOUBLE_EQ(journal.time, 0.05 + 2 * kTick);
}

TEST_F(SpeakerTest, RestTakesItsFullTime) {
  speaker.playTone(0, 4);
  speaker.playTone(300, 4);
  EXPECT_DOUBLE_EQ(journal.time, 4 * kTick);
}

TEST_F(SpeakerTest, ToneAfterTheQueueRanDryStartsAtOnce) {
  speaker.playTone(800, 2);
  journal.time = 1.0;  // the game went on long after the beep ended
  speaker.playTone(300, 4);
  EXPECT_EQ(journal.time, 1.0);
  speaker.playTone(40, 2);
  EXPECT_DOUBLE_EQ(journal.time, 1.0 + 4 * kTick);
}

TEST_F(SpeakerTest, DurationZeroStopsAtOnceAndEmptiesTheQueue) {
  speaker.playTone(800, 100);
  speaker.playTone(800, 0);
  EXPECT_EQ(journal.time, 0);
  speaker.playTone(300, 4);  // nothing left to wait for
  EXPECT_EQ(journal.time, 0);
  const std::vector<std::string> expected = {play(800, 100, 0), at("stop", 0), play(300, 4, 0)};
  EXPECT_EQ(journal.events, expected);
}

TEST_F(SpeakerTest, RefusesTonesOutsideTheGeneratorsRange) {
  struct Case {
    int frequency;
    float ticks;
  };
  const Case refused[] = {
      {20, 2},      {36, 2},     {1, 2},         {-1, 2},    {32768, 2},          {40, -0.5f},
      {40, -1e-6f}, {40, 65536}, {40, 65535.5f}, {40, 1e9f}, {40, std::nanf("")},
  };
  for (const Case& c : refused) {
    try {
      speaker.playTone(c.frequency, c.ticks);
      ADD_FAILURE() << c.frequency << " Hz for " << c.ticks << " ticks was accepted";
    } catch (const RuntimeFailure& failure) {
      EXPECT_EQ(failure.code(), kIllegalFunctionCall);
      EXPECT_EQ(failure.message(), "Illegal function call");
    }
  }
  EXPECT_TRUE(journal.events.empty()) << "a refused tone reached the sink";

  const Case accepted[] = {{37, 1}, {32767, 1}, {0, 1}, {40, 65535.4f}};
  for (const Case& c : accepted) {
    EXPECT_NO_THROW(speaker.playTone(c.frequency, c.ticks)) << c.frequency << " Hz";
  }
}

// The real clock and sleeps, with a timer signal firing every few milliseconds
// that interrupts them.
class InterruptedSleepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: sleeps really see EINTR
    sigaction(SIGALRM, &action, &old_);
    itimerval every{{0, 3000}, {0, 3000}};
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  void TearDown() override {
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &old_, nullptr);
  }

  struct sigaction old_ {};
};

TEST_F(InterruptedSleepTest, SleepsLastTheirWholeTime) {
  SteadyClock clock;
  const double start = clock.now();
  clock.sleepUntil(start + 0.04);
  EXPECT_GE(clock.now() - start, 0.04);

  const double before = clock.now();
  sleepFor(std::chrono::milliseconds(30));
  const double slept = clock.now() - before;
  EXPECT_GE(slept, 0.03);
  EXPECT_LT(slept, 0.25);
}

TEST(PausesTest, ShowTheScreenThenSleepTheirFixedTimes) {
  std::vector<std::string> events;
  struct RecordingPresenter : Presenter {
    std::vector<std::string>* events;
    void present() override { events->push_back("present"); }
  } presenter;
  presenter.events = &events;
  Pauses pauses(presenter, [&](std::chrono::milliseconds d) {
    events.push_back("sleep " + std::to_string(d.count()));
  });
  pauses.shortPause();
  pauses.longPause();
  const std::vector<std::string> expected = {"present", "sleep 50", "present", "sleep 150"};
  EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace tesselor

// The square-wave renderer, and the real SDL sink: recorded through SDL's own
// disk driver while a Speaker on the real clock plays the match sound and
// across the openings of the device, and on ALSA's null device, a real
// back-end with threads of its own, to see that a released sink leaves none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "console/presenter.h"
#include "console/speaker.h"
#include "hosts/terminal/sdl_tone_sink.h"
#include "tests/support/temp_dir.h"

namespace tesselor::host {
namespace {

constexpr int kRate = SdlToneSink::kSampleRate;
const int kPeak = static_cast<int>(std::lround(SquareWaveRenderer::kVolume * 32767));
const int kRampFrames = static_cast<int>(std::lround(SquareWaveRenderer::kRampSeconds * kRate));

std::vector<std::int16_t> render(SquareWaveRenderer& renderer, int frames) {
  std::vector<std::int16_t> out(frames);
  renderer.render(out.data(), frames);
  return out;
}

bool allZero(const std::vector<std::int16_t>& s, int from, int to) {
  for (int i = from; i < to; ++i)
    if (s[i] != 0) return false;
  return true;
}

bool noneZero(const std::vector<std::int16_t>& s, int from, int to) {
  for (int i = from; i < to; ++i)
    if (s[i] == 0) return false;
  return true;
}

TEST(SquareWaveRendererTest, PlaysQueuedTonesBackToBackToTheFrame) {
  SquareWaveRenderer renderer(kRate);
  renderer.append(800, 0.01);  // 480 frames each
  renderer.append(0, 0.01);
  renderer.append(400, 0.01);
  const auto s = render(renderer, 1600);
  EXPECT_TRUE(noneZero(s, 0, 480));
  EXPECT_TRUE(allZero(s, 480, 960));
  EXPECT_TRUE(noneZero(s, 960, 1440));
  EXPECT_TRUE(allZero(s, 1440, 1600));
  EXPECT_TRUE(renderer.idle());

  // 800 Hz at 48 kHz: half periods of exactly 30 frames, full level past the ramp.
  EXPECT_EQ(s[120], kPeak);
  EXPECT_EQ(s[150], -kPeak);
  EXPECT_EQ(s[179], -kPeak);
  EXPECT_EQ(s[180], kPeak);
  // Soft edges: the first and last frames of a tone are far below full level.
  EXPECT_LT(std::abs(s[0]), kPeak / 20);
  EXPECT_LT(std::abs(s[479]), kPeak / 20);
  EXPECT_LT(std::abs(s[960]), kPeak / 20);
}

TEST(SquareWaveRendererTest, StopFadesTheToneOutAtOnceAndDropsTheQueue) {
  SquareWaveRenderer renderer(kRate);
  renderer.append(800, 1.0);
  renderer.append(300, 1.0);
  const auto before = render(renderer, 1000);
  renderer.stop();
  const auto after = render(renderer, 2 * kRampFrames);

  int last = std::abs(before.back());
  for (int i = 0; i < kRampFrames; ++i) {
    ASSERT_LE(std::abs(after[i]), last) << "jump at frame " << i << " of the fade";
    last = std::abs(after[i]);
  }
  EXPECT_TRUE(allZero(after, kRampFrames, 2 * kRampFrames));
  EXPECT_TRUE(renderer.idle());
}

// Points SDL at its disk driver for the life of one sink.
class DiskRecording {
 public:
  DiskRecording()
      : path_(std::filesystem::temp_directory_path() /
              ("tesselor_audio_" + std::to_string(getpid()) + ".raw")) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
  }
  ~DiskRecording() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(path_);
  }
  std::vector<std::int16_t> samples() const {
    std::ifstream file(path_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<std::int16_t> out(bytes.size() / sizeof(std::int16_t));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(std::int16_t));
    return out;
  }

 private:
  std::filesystem::path path_;
};

struct Burst {
  std::size_t begin, end;  // frames, end exclusive
  double frequency;
};

// Runs of sound; a square wave never passes through zero inside a tone.
std::vector<Burst> findBursts(const std::vector<std::int16_t>& s) {
  std::vector<Burst> bursts;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == 0) {
      ++i;
      continue;
    }
    Burst burst{i, i, 0};
    std::size_t firstFlip = 0, lastFlip = 0, flips = 0;
    for (; i < s.size() && s[i] != 0; ++i) {
      if (i > burst.begin && (s[i] > 0) != (s[i - 1] > 0)) {
        if (flips++ == 0) firstFlip = i;
        lastFlip = i;
      }
    }
    burst.end = i;
    if (flips > 1) burst.frequency = (flips - 1) / 2.0 / ((lastFlip - firstFlip) / double(kRate));
    bursts.push_back(burst);
  }
  return bursts;
}

// Sends the process's stdout and stderr to a file while it lives, so a test
// can see whatever a library would have printed over the game's screen.
class CapturedOutput {
 public:
  CapturedOutput()
      : path_(std::filesystem::temp_directory_path() /
              ("tesselor_said_" + std::to_string(getpid()) + ".txt")) {
    std::fflush(nullptr);
    const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (int fd : {1, 2}) {
      saved_.push_back(dup(fd));
      dup2(file, fd);
    }
    close(file);
  }
  ~CapturedOutput() {
    restore();
    std::filesystem::remove(path_);
  }
  std::string text() {
    restore();
    std::ifstream file(path_);
    return std::string((std::istreambuf_iterator<char>(file)), {});
  }

 private:
  void restore() {
    std::fflush(nullptr);
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      dup2(saved_[i], static_cast<int>(i) + 1);
      close(saved_[i]);
    }
    saved_.clear();
  }
  std::filesystem::path path_;
  std::vector<int> saved_;
};

TEST(SdlToneSinkTest, NeverPrintsWhateverTheDriverFinds) {
  // ALSA without a card and the disk driver are both chatty on stderr by default.
  for (const char* driver : {"", "alsa", "disk"}) {
    DiskRecording recording;  // only the disk driver reads its file name
    setenv("SDL_AUDIODRIVER", driver, 1);
    CapturedOutput output;
    {
      SdlToneSink sink;
      sink.play(800, 0.02);
      sink.stop();
    }
    EXPECT_EQ(output.text(), "") << "driver '" << driver << "'";
  }
}

double ms(std::size_t frames) {
  return frames * 1000.0 / kRate;
}

TEST(SdlToneSinkTest, MatchSoundComesOutAsThreeEvenBurstsOf800Hz) {
  DiskRecording recording;
  {
    SdlToneSink sink;
    SteadyClock clock;
    NullPresenter presenter;
    Speaker speaker(sink, clock, presenter);
    for (int i = 0; i < 3; ++i) {
      speaker.playTone(800, 2);
      ASSERT_TRUE(sink.hasDevice());
      speaker.playTone(0, 2);
    }
    clock.sleepUntil(clock.now() + 0.3);  // the last rest, and the device's buffer
  }
  const auto bursts = findBursts(recording.samples());
  ASSERT_EQ(bursts.size(), 3u);

  const double tone = 2 / kTicksPerSecond * 1000;
  for (std::size_t b = 0; b < bursts.size(); ++b) {
    const double length = ms(bursts[b].end - bursts[b].begin);
    std::cout << "burst " << b << ": " << length << " ms at " << bursts[b].frequency << " Hz";
    EXPECT_NEAR(length, tone, 15);
    EXPECT_NEAR(bursts[b].frequency, 800, 16);
    if (b > 0) {
      const double silence = ms(bursts[b].begin - bursts[b - 1].end);
      std::cout << ", after " << silence << " ms of silence";
      EXPECT_NEAR(silence, tone, 15);
    }
    std::cout << "\n";
  }
}

// Waits, as the game's idle hook does, until the sink has let the device go.
bool releasedWithin(SdlToneSink& sink, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!sink.releaseWhenSilent()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The recording driver is treated as every other: each tone after a release
// opens the device afresh, so the file holds that opening's tone, whole.
TEST(SdlToneSinkTest, EveryOpeningAfterAReleaseRecordsItsWholeTone) {
  DiskRecording recording;
  SdlToneSink sink;
  for (const int frequency : {800, 400}) {
    SCOPED_TRACE(frequency);
    sink.play(frequency, 0.1);
    ASSERT_TRUE(sink.hasDevice());
    ASSERT_TRUE(releasedWithin(sink, std::chrono::seconds(5)));
    const auto bursts = findBursts(recording.samples());
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(ms(bursts[0].end - bursts[0].begin), 100, 1);
    EXPECT_NEAR(bursts[0].frequency, frequency, frequency / 50.0);
  }
}

// ALSA pointed at its null device by a configuration of the test's own: a real
// back-end, which keeps threads of its own while SDL's audio runs.
class AlsaNullDevice {
 public:
  AlsaNullDevice() {
    folder_.write("asound.conf", "pcm.!default { type null }\nctl.!default { type hw card 0 }\n");
    setenv("ALSA_CONFIG_PATH", (folder_.path() / "asound.conf").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
  }
  ~AlsaNullDevice() {
    unsetenv("ALSA_CONFIG_PATH");
    unsetenv("SDL_AUDIODRIVER");
  }

 private:
  TempDir folder_;
};

int threadCount() {
  const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// Once the tones are done the game idles as if it had never sounded: not one
// thread of SDL's or of the back-end's is left to wake, tone after tone.
TEST(SdlToneSinkTest, AReleasedSinkLeavesNoThreadBehindOnARealBackEnd) {
  AlsaNullDevice alsa;
  const int before = threadCount();
  SdlToneSink sink;
  for (int tone = 0; tone < 3; ++tone) {
    SCOPED_TRACE(tone);
    sink.play(800, 0.05);
    ASSERT_TRUE(sink.hasDevice()) << "ALSA's null device did not open";
    EXPECT_GT(threadCount(), before) << "no audio thread: not the real back-end";
    ASSERT_TRUE(releasedWithin(sink, std::chrono::seconds(5)));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (threadCount() != before && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(threadCount(), before);
  }
}

}  // namespace
}  // namespace tesselor::host

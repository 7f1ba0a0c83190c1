// The real sound: square waves rendered on SDL2's audio thread from a queue of
// tones that play back to back. SDL is loaded and the device opened at the
// first tone, and SDL's audio is stopped whenever the tones are done, so the
// game idles as if it had never sounded. Every back-end, the recording one of
// the tests included, is treated alike. Without a sound device the sink stays
// silent; the Speaker keeps the timing either way.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "console/speaker.h"

namespace tesselor::host {

struct SdlAudioLibrary;

// Turns the tone queue into samples: signed 16-bit, one channel. Each tone
// fades in and out over a couple of milliseconds so its edges do not click.
class SquareWaveRenderer {
 public:
  static constexpr double kVolume = 0.2;  // of full scale
  static constexpr double kRampSeconds = 0.002;

  explicit SquareWaveRenderer(int sampleRate);
  void append(int frequency, double seconds);
  // Fades the sounding tone out within one ramp and drops everything queued.
  void stop();
  bool idle() const { return queue_.empty(); }
  // Fills the buffer, with silence once the queue runs dry.
  void render(std::int16_t* out, int frames);

 private:
  struct Segment {
    int frequency;
    std::int64_t length;  // in frames
    std::int64_t position = 0;
  };
  std::int16_t toneSample(const Segment& segment);

  int sampleRate_;
  std::int64_t rampFrames_;
  std::deque<Segment> queue_;
  std::int64_t phase_ = 0;  // in units of 1/sampleRate of a period
};

class SdlToneSink : public ToneSink {
 public:
  // The format the device is opened with; SDL converts to the hardware's own.
  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferFrames = 480;  // 10 ms: a short wait before a tone sounds

  // Loads nothing yet: the first tone loads SDL and opens the default output
  // device; any failure then leaves a silent sink.
  SdlToneSink() = default;
  ~SdlToneSink() override;
  SdlToneSink(const SdlToneSink&) = delete;
  SdlToneSink& operator=(const SdlToneSink&) = delete;

  void play(int frequency, double seconds) override;
  void stop() override;
  // Whether the tones so far found a device to sound on.
  bool hasDevice() const { return sdl_ != nullptr; }

  // Closes the device and quits SDL's audio once nothing sounds; the next tone
  // starts both again. Even a paused SDL device keeps its audio thread waking
  // every buffer, and the back-end keeps threads of its own, so a game waiting
  // for a key would never be quite idle. False while a tone still plays.
  bool releaseWhenSilent();

 private:
  static void fill(void* self, std::uint8_t* stream, int bytes);
  bool startAudio();
  bool startDriver(const std::string& driver);
  bool ensureDevice();
  bool openDevice();
  void stopAudio();

  SquareWaveRenderer renderer_{kSampleRate};
  const SdlAudioLibrary* sdl_ = nullptr;  // set once a back-end has opened a device
  std::string driver_;                    // that back-end
  bool startTried_ = false;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when there is no device (nor SDL audio)
  void* alsa_ = nullptr;      // kept loaded so its quiet error handler stays in place
};

}  // namespace tesselor::host

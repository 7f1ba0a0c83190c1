// Square-wave rendering and the SDL2 audio device that plays it. Nothing from
// SDL or the sound libraries below it may reach the terminal the game draws on.
#include "hosts/terminal/sdl_tone_sink.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "hosts/terminal/audio_drivers.h"
#include "hosts/terminal/sdl_audio_library.h"

namespace tesselor::host {

namespace {

constexpr double kFullScale = 32767.0;

void discardLog(void*, int, SDL_LogPriority, const char*) {}

// ALSA prints its errors (a missing card, an underrun) straight to stderr
// unless a handler is set. SDL loads the library at run time, so set the
// handler the same way, on the same library, without linking it.
void discardAlsaError(const char*, int, const char*, int, const char*, ...) {}

void* quietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return nullptr;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&discardAlsaError);
  }
  return alsa;
}

}  // namespace

SquareWaveRenderer::SquareWaveRenderer(int sampleRate)
    : sampleRate_(sampleRate),
      rampFrames_(std::max<std::int64_t>(1, std::llround(kRampSeconds * sampleRate))) {}

void SquareWaveRenderer::append(int frequency, double seconds) {
  const std::int64_t length = std::llround(seconds * sampleRate_);
  if (length > 0) queue_.push_back({frequency, length});
}

void SquareWaveRenderer::stop() {
  if (queue_.empty()) return;
  Segment sounding = queue_.front();
  queue_.clear();
  if (sounding.frequency == 0) return;
  // Cutting the tone short to one ramp from here makes its fade-out start now.
  sounding.length = std::min(sounding.length, sounding.position + rampFrames_);
  queue_.push_back(sounding);
}

void SquareWaveRenderer::render(std::int16_t* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    if (queue_.empty()) {
      out[i] = 0;
      continue;
    }
    Segment& segment = queue_.front();
    out[i] = segment.frequency == 0 ? 0 : toneSample(segment);
    if (++segment.position == segment.length) {
      queue_.pop_front();
      phase_ = 0;  // every tone starts on the same edge
    }
  }
}

std::int16_t SquareWaveRenderer::toneSample(const Segment& segment) {
  const double in = static_cast<double>(segment.position + 1) / rampFrames_;
  const double out = static_cast<double>(segment.length - segment.position) / rampFrames_;
  const double gain = std::min({1.0, in, out});
  const double level = 2 * phase_ < sampleRate_ ? 1.0 : -1.0;
  // Whole-number phase keeps every period exactly sampleRate/frequency frames long.
  phase_ = (phase_ + segment.frequency) % sampleRate_;
  return static_cast<std::int16_t>(std::lround(level * gain * kVolume * kFullScale));
}

// Nothing is loaded until the first tone: most sessions of a quiet player never
// need SDL at all. The first back-end that opens a device is the one every
// later tone uses.
bool SdlToneSink::startAudio() {
  if (startTried_) return false;
  startTried_ = true;
  const std::vector<std::string> drivers = audioDriversToTry(findSoundPlaces());
  if (drivers.empty()) return false;
  const SdlAudioLibrary* sdl = SdlAudioLibrary::load();
  if (sdl == nullptr) return false;
  sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the game handles its own signals
  sdl->setHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "TESSELOR");
  sdl->logSetOutputFunction(&discardLog, nullptr);
  sdl_ = sdl;
  for (const std::string& driver : drivers) {
    if (!startDriver(driver)) continue;
    driver_ = driver;
    return true;
  }
  sdl_ = nullptr;
  return false;
}

// SDL's audio on one back-end, with the device open; on failure SDL's audio is
// left as it was found, not running.
bool SdlToneSink::startDriver(const std::string& driver) {
  if (driver.find("alsa") != std::string::npos && alsa_ == nullptr) alsa_ = quietAlsa();
  // Overriding, since an SDL_AUDIODRIVER that is set but empty would win.
  sdl_->setHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  if (sdl_->initSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (openDevice()) return true;
  sdl_->quitSubSystem(SDL_INIT_AUDIO);
  return false;
}

bool SdlToneSink::openDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlToneSink::fill;
  wanted.userdata = this;
  // No changes allowed: SDL converts, so the renderer always sees this format.
  device_ = sdl_->openAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  // The device opens paused and stays so until there is something to play.
  return device_ != 0;
}

// Closing the device is not enough: while SDL's audio runs, its back-end keeps
// a thread of its own (ALSA's looks for new devices ten times a second), so the
// audio is quit as well, and the game is left with no thread but its own.
bool SdlToneSink::releaseWhenSilent() {
  if (device_ == 0) return true;
  sdl_->lockAudioDevice(device_);
  const bool silent = renderer_.idle();
  sdl_->unlockAudioDevice(device_);
  if (!silent) return false;
  stopAudio();
  return true;
}

void SdlToneSink::stopAudio() {
  sdl_->closeAudioDevice(device_);
  device_ = 0;
  sdl_->quitSubSystem(SDL_INIT_AUDIO);
}

SdlToneSink::~SdlToneSink() {
  if (device_ != 0) stopAudio();
  if (alsa_ != nullptr) dlclose(alsa_);
}

// The next tone after a release starts the same back-end again: a few
// milliseconds, well inside the tone's first buffer.
bool SdlToneSink::ensureDevice() {
  if (device_ != 0) return true;
  if (sdl_ == nullptr) return startAudio();
  return startDriver(driver_);
}

void SdlToneSink::play(int frequency, double seconds) {
  if (!ensureDevice()) return;
  sdl_->lockAudioDevice(device_);
  renderer_.append(frequency, seconds);
  sdl_->unlockAudioDevice(device_);
  sdl_->pauseAudioDevice(device_, 0);
}

void SdlToneSink::stop() {
  if (device_ == 0) return;
  sdl_->lockAudioDevice(device_);
  renderer_.stop();
  sdl_->unlockAudioDevice(device_);
}

// Runs on SDL's audio thread with the device locked.
void SdlToneSink::fill(void* self, std::uint8_t* stream, int bytes) {
  auto& sink = *static_cast<SdlToneSink*>(self);
  sink.renderer_.render(reinterpret_cast<std::int16_t*>(stream),
                        bytes / static_cast<int>(sizeof(std::int16_t)));
  // An idle device costs nothing; play() wakes it. SDL's device lock is
  // recursive, so pausing from inside the callback is safe.
  if (sink.renderer_.idle()) sink.sdl_->pauseAudioDevice(sink.device_, 1);
}

}  // namespace tesselor::host

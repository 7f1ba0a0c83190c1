// Finding the sound servers and devices an audio back-end would talk to.
#include "hosts/terminal/audio_drivers.h"

#include <sys/stat.h>

#include <cstdlib>

namespace tesselor::host {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool isSocket(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool exists(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0;
}

// In a runtime folder taken from the first variable that is set.
std::string runtimePath(std::initializer_list<const char*> folders, const std::string& leaf) {
  if (!leaf.empty() && leaf.front() == '/') return leaf;
  for (const char* folder : folders) {
    const std::string value = environment(folder);
    if (!value.empty()) return value + "/" + leaf;
  }
  return "";
}

bool pulseServerReachable() {
  // A named server may be on another machine; only the client can tell.
  if (!environment("PULSE_SERVER").empty()) return true;
  return isSocket(runtimePath({"PULSE_RUNTIME_PATH"}, "native")) ||
         isSocket(runtimePath({"XDG_RUNTIME_DIR"}, "pulse/native")) ||
         isSocket("/run/pulse/native");  // a system-wide server
}

bool pipewireSocket() {
  std::string name = environment("PIPEWIRE_REMOTE");
  if (name.empty()) name = "pipewire-0";
  return isSocket(runtimePath({"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR"}, name));
}

}  // namespace

SoundPlaces findSoundPlaces() {
  return {environment("SDL_AUDIODRIVER"), pulseServerReachable(), pipewireSocket(),
          exists("/dev/snd")};
}

std::vector<std::string> audioDriversToTry(const SoundPlaces& places) {
  if (!places.requested.empty()) return {places.requested};
  // A PipeWire desktop also serves the PulseAudio protocol; SDL's PulseAudio
  // back-end is the long-tried one, so it comes first.
  std::vector<std::string> drivers;
  if (places.pulseServer) drivers.push_back("pulseaudio");
  if (places.pipewireSocket) drivers.push_back("pipewire");
  if (places.alsaDevices) drivers.push_back("alsa");
  return drivers;
}

}  // namespace tesselor::host

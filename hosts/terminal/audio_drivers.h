// Which of SDL's audio back-ends to try, best first. SDL on its own probes
// every back-end it was built with: it loads the sound server's client library
// (which leaves its folders in the home and the temporary folder) and walks
// ALSA's device list even on a machine with no sound at all. Looking first for
// the socket or device each back-end needs costs a few stat calls.
#pragma once

#include <string>
#include <vector>

namespace tesselor::host {

struct SoundPlaces {
  std::string requested;        // SDL_AUDIODRIVER as the player set it; empty when unset
  bool pulseServer = false;     // PULSE_SERVER names one, or its socket is in place
  bool pipewireSocket = false;  // the PipeWire daemon's socket
  bool alsaDevices = false;     // /dev/snd
};

// Reads the environment and looks for the sockets and devices.
SoundPlaces findSoundPlaces();

// SDL driver names; the player's own choice alone when there is one. Empty:
// nothing could sound, so SDL need not even be loaded.
std::vector<std::string> audioDriversToTry(const SoundPlaces& places);

}  // namespace tesselor::host

// SdlAudioLibrary: the few SDL2 audio calls the game makes, found in the shared
// library at run time. The game does not link SDL: a session that never sounds
// a tone never maps it, nor the dozens of libraries it pulls in.
#pragma once

#include <SDL.h>

#include <memory>

namespace tesselor::host {

struct SdlAudioLibrary {
  // Loads SDL2 on first use and keeps it for the life of the process (its
  // audio thread and the sound libraries below it may still be winding down at
  // exit, so it is never unloaded). Null when the library cannot be had.
  static const SdlAudioLibrary* load();

  decltype(&SDL_SetHint) setHint;
  decltype(&SDL_SetHintWithPriority) setHintWithPriority;
  decltype(&SDL_LogSetOutputFunction) logSetOutputFunction;
  decltype(&SDL_InitSubSystem) initSubSystem;
  decltype(&SDL_QuitSubSystem) quitSubSystem;
  decltype(&SDL_GetCurrentAudioDriver) currentAudioDriver;
  decltype(&SDL_OpenAudioDevice) openAudioDevice;
  decltype(&SDL_CloseAudioDevice) closeAudioDevice;
  decltype(&SDL_LockAudioDevice) lockAudioDevice;
  decltype(&SDL_UnlockAudioDevice) unlockAudioDevice;
  decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
};

}  // namespace tesselor::host

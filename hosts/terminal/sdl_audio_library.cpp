// Finding SDL2's audio calls in the shared library, once.
#include "hosts/terminal/sdl_audio_library.h"

#include <dlfcn.h>

#include <optional>

namespace tesselor::host {

namespace {

// Opens SDL2 at run time and fills a table of function pointers, all or nothing: one missing name
// closes the library and gives no table. load() does this on its first call and keeps the outcome.
// Later calls get the same pointer, or the same null without another try.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

template <typename Function>
bool find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

std::optional<SdlAudioLibrary> open() {
  // RTLD_NOW resolves the library's undefined symbols here, so one that cannot be resolved fails
  // the load, not a later call.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  SdlAudioLibrary sdl{};
  const bool complete = find(library, "SDL_SetHint", sdl.setHint) &&
                        find(library, "SDL_SetHintWithPriority", sdl.setHintWithPriority) &&
                        find(library, "SDL_LogSetOutputFunction", sdl.logSetOutputFunction) &&
                        find(library, "SDL_InitSubSystem", sdl.initSubSystem) &&
                        find(library, "SDL_QuitSubSystem", sdl.quitSubSystem) &&
                        find(library, "SDL_GetCurrentAudioDriver", sdl.currentAudioDriver) &&
                        find(library, "SDL_OpenAudioDevice", sdl.openAudioDevice) &&
                        find(library, "SDL_CloseAudioDevice", sdl.closeAudioDevice) &&
                        find(library, "SDL_LockAudioDevice", sdl.lockAudioDevice) &&
                        find(library, "SDL_UnlockAudioDevice", sdl.unlockAudioDevice) &&
                        find(library, "SDL_PauseAudioDevice", sdl.pauseAudioDevice);
  if (!complete) {
    dlclose(library);
    return std::nullopt;
  }
  // The handle is dropped without dlclose, which keeps the library mapped and these pointers
  // valid.
  return sdl;
}

}  // namespace

const SdlAudioLibrary* SdlAudioLibrary::load() {
  // Initialisation of a local static runs once, even when threads race to it.
  static const std::optional<SdlAudioLibrary> library = open();
  return library ? &*library : nullptr;
}

}  // namespace tesselor::host

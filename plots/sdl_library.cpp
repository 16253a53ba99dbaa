// Loading the window library at run time.
#include "plots/sdl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace flumex {
namespace {

// Opens the SDL2 shared library at run time and fills a table of function pointers through which
// callers reach it. LoadSdlLibrary runs LoadOnce a single time; LoadOnce opens the library and
// passes the handle to BindAll, which looks up each name with Bind. The outcome, good or bad,
// stays in one static Loaded that answers later calls.
template <typename F>
bool Bind(void* handle, const char* name, F& function, std::string& why) {
  function = reinterpret_cast<F>(dlsym(handle, name));
  if (function == nullptr) why = std::string("window library lacks ") + name;
  return function != nullptr;
}

// The && chain stops at the first missing function, so why names that one and the pointers after
// it stay null. Bind casts to whatever type the member has, so a name paired with the wrong member
// would still compile.
bool BindAll(void* h, SdlLibrary& s, std::string& why) {
  return Bind(h, "SDL_Init", s.Init, why) && Bind(h, "SDL_Quit", s.Quit, why) &&
         Bind(h, "SDL_GetError", s.GetError, why) && Bind(h, "SDL_SetHint", s.SetHint, why) &&
         Bind(h, "SDL_CreateWindow", s.CreateWindow, why) &&
         Bind(h, "SDL_DestroyWindow", s.DestroyWindow, why) &&
         Bind(h, "SDL_GetWindowID", s.GetWindowID, why) &&
         Bind(h, "SDL_SetWindowSize", s.SetWindowSize, why) &&
         Bind(h, "SDL_SetWindowPosition", s.SetWindowPosition, why) &&
         Bind(h, "SDL_ShowWindow", s.ShowWindow, why) &&
         Bind(h, "SDL_HideWindow", s.HideWindow, why) &&
         Bind(h, "SDL_RaiseWindow", s.RaiseWindow, why) &&
         Bind(h, "SDL_GetDesktopDisplayMode", s.GetDesktopDisplayMode, why) &&
         Bind(h, "SDL_CreateRenderer", s.CreateRenderer, why) &&
         Bind(h, "SDL_DestroyRenderer", s.DestroyRenderer, why) &&
         Bind(h, "SDL_GetRendererOutputSize", s.GetRendererOutputSize, why) &&
         Bind(h, "SDL_SetRenderDrawColor", s.SetRenderDrawColor, why) &&
         Bind(h, "SDL_RenderClear", s.RenderClear, why) &&
         Bind(h, "SDL_RenderCopy", s.RenderCopy, why) &&
         Bind(h, "SDL_RenderPresent", s.RenderPresent, why) &&
         Bind(h, "SDL_CreateTexture", s.CreateTexture, why) &&
         Bind(h, "SDL_DestroyTexture", s.DestroyTexture, why) &&
         Bind(h, "SDL_LockTexture", s.LockTexture, why) &&
         Bind(h, "SDL_UnlockTexture", s.UnlockTexture, why) &&
         Bind(h, "SDL_PumpEvents", s.PumpEvents, why) &&
         Bind(h, "SDL_FlushEvents", s.FlushEvents, why) &&
         Bind(h, "SDL_WaitEventTimeout", s.WaitEventTimeout, why);
}

struct Loaded {
  SdlLibrary library;
  bool ok = false;
  std::string why;
};

Loaded LoadOnce() {
  Loaded l;
  // The library stays loaded for the rest of the program run.
  void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // dlerror clears its message when read and may return null, so it is called once and tested
    // before it is joined to a string.
    const char* error = dlerror();
    l.why = std::string("no window library: ") + (error != nullptr ? error : "not found");
    return l;
  }
  l.ok = BindAll(handle, l.library, l.why);
  return l;
}

}  // namespace

const SdlLibrary* LoadSdlLibrary(std::string& why) {
  static std::once_flag once;
  static Loaded loaded;
  // Concurrent first callers wait here for the one load. A failed load also completes the call, so
  // it is not tried again.
  std::call_once(once, [] { loaded = LoadOnce(); });
  if (!loaded.ok) {
    why = loaded.why;
    return nullptr;
  }
  // Points into the static object, so callers must not free it.
  return &loaded.library;
}

}  // namespace flumex

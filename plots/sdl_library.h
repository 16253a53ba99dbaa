// The window library, loaded the first time a window is opened, so that a
// run without a window (a batch run, a terminal without a display) starts
// without mapping it and everything it needs.
#pragma once

#include <SDL.h>

#include <string>

namespace flumex {

// The window library's functions that the plot window uses.
struct SdlLibrary {
  decltype(&::SDL_Init) Init = nullptr;
  decltype(&::SDL_Quit) Quit = nullptr;
  decltype(&::SDL_GetError) GetError = nullptr;
  decltype(&::SDL_SetHint) SetHint = nullptr;
  decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
  decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
  decltype(&::SDL_GetWindowID) GetWindowID = nullptr;
  decltype(&::SDL_SetWindowSize) SetWindowSize = nullptr;
  decltype(&::SDL_SetWindowPosition) SetWindowPosition = nullptr;
  decltype(&::SDL_ShowWindow) ShowWindow = nullptr;
  decltype(&::SDL_HideWindow) HideWindow = nullptr;
  decltype(&::SDL_RaiseWindow) RaiseWindow = nullptr;
  decltype(&::SDL_GetDesktopDisplayMode) GetDesktopDisplayMode = nullptr;
  decltype(&::SDL_CreateRenderer) CreateRenderer = nullptr;
  decltype(&::SDL_DestroyRenderer) DestroyRenderer = nullptr;
  decltype(&::SDL_GetRendererOutputSize) GetRendererOutputSize = nullptr;
  decltype(&::SDL_SetRenderDrawColor) SetRenderDrawColor = nullptr;
  decltype(&::SDL_RenderClear) RenderClear = nullptr;
  decltype(&::SDL_RenderCopy) RenderCopy = nullptr;
  decltype(&::SDL_RenderPresent) RenderPresent = nullptr;
  decltype(&::SDL_CreateTexture) CreateTexture = nullptr;
  decltype(&::SDL_DestroyTexture) DestroyTexture = nullptr;
  decltype(&::SDL_LockTexture) LockTexture = nullptr;
  decltype(&::SDL_UnlockTexture) UnlockTexture = nullptr;
  decltype(&::SDL_PumpEvents) PumpEvents = nullptr;
  decltype(&::SDL_FlushEvents) FlushEvents = nullptr;
  decltype(&::SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
};

// The loaded library, or nullptr with the reason in why when it is not
// installed or lacks a function. Loaded once per program run.
const SdlLibrary* LoadSdlLibrary(std::string& why);

}  // namespace flumex

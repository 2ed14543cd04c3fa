#pragma once

// The desktop window's library is loaded when the program opens its first
// window, not when the program starts: linked in, it and the sound, display
// server and codec libraries it needs (37 of the program's 86) were loaded
// by every start, which took a third of a bare start's CPU and 3.6 MB of
// memory for a window most runs never open.

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <string>

// The library's functions the program calls.
#define KS_WINDOW_LIBRARY_FUNCTIONS(F)                                                                          \
    F(SDL_SetHint) F(SDL_SetHintWithPriority) F(SDL_GetModState) F(SDL_Quit) F(SDL_InitSubSystem)              \
    F(SDL_GetError) F(SDL_PumpEvents) F(SDL_HasEvents) F(SDL_PollEvent) F(SDL_CreateWindow)                    \
    F(SDL_CreateRenderer) F(SDL_DestroyRenderer) F(SDL_DestroyWindow) F(SDL_GetWindowSize)                     \
    F(SDL_GetRendererOutputSize) F(SDL_GetDisplayUsableBounds) F(SDL_GetWindowDisplayIndex)                    \
    F(SDL_GetWindowPosition) F(SDL_DestroyTexture) F(SDL_GetWindowID) F(SDL_CreateTexture)                     \
    F(SDL_SetTextureBlendMode) F(SDL_UpdateTexture) F(SDL_GetWindowFlags) F(SDL_ShowWindow)                    \
    F(SDL_SetRenderDrawColor) F(SDL_RenderClear) F(SDL_RenderCopy) F(SDL_RenderPresent) F(SDL_GetWindowWMInfo)

struct WindowLibrary {
#define KS_WINDOW_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
    KS_WINDOW_LIBRARY_FUNCTIONS(KS_WINDOW_LIBRARY_POINTER)
#undef KS_WINDOW_LIBRARY_POINTER

    // Loads the library once; false, with `error` saying why, when it or one
    // of its functions cannot be found.
    static bool load(std::string& error);
    // Whether load has succeeded.
    static bool isLoaded();
};

// The loaded library's functions: only after WindowLibrary::load succeeded.
const WindowLibrary& windowLibrary();

// SdlFunctions: SDL2 loaded when a window is first opened, not when the program starts.
//
// Only the window and the system browser opener use SDL. A headless run (scripts, shots, the
// content check) never does, yet linking SDL would load it and its fifty-odd dependencies (audio,
// X11, Wayland, D-Bus) into every start. The functions those two callers need are looked up once,
// by name, from the system's SDL2 through the same search the dynamic linker makes for a linked one.
#pragma once

#include <SDL.h>

#include <string>

namespace bodyguide {

#define BODYGUIDE_SDL_FUNCTIONS(X)                                                                                 \
    X(Init) X(Quit) X(SetHint) X(GetError) X(CreateWindow) X(DestroyWindow) X(GetWindowSize) X(GetWindowSurface) \
    X(UpdateWindowSurfaceRects) X(CreateRGBSurfaceWithFormat) X(FreeSurface) X(LockSurface) X(UnlockSurface)     \
    X(UpperBlit) X(StartTextInput) X(StopTextInput) X(GetTicks64) X(WaitEventTimeout) X(PollEvent) X(OpenURL)

// SDL's functions by their names without the prefix: `Init` is SDL_Init.
struct SdlFunctions {
#define BODYGUIDE_SDL_DECLARE(name) decltype(&::SDL_##name) name = nullptr;
    BODYGUIDE_SDL_FUNCTIONS(BODYGUIDE_SDL_DECLARE)
#undef BODYGUIDE_SDL_DECLARE
};

// The functions, loaded on the first call; null, with the reason in `error`, when SDL2 is not
// installed or lacks one of them.
const SdlFunctions* loadSdl(std::string& error);

}  // namespace bodyguide

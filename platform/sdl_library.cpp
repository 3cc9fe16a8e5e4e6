#include "platform/sdl_library.h"

#include <dlfcn.h>

namespace bodyguide {

namespace {

struct Loaded {
    SdlFunctions functions;
    std::string error;  // empty when every function was found
};

Loaded loadSdlOnce() {
    Loaded out;
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);  // kept loaded for the run
    if (!library) {
        const char* why = dlerror();
        out.error = std::string("SDL2 cannot be loaded: ") + (why ? why : "unknown reason");
        return out;
    }
#define BODYGUIDE_SDL_FIND(name)                                                                              \
    out.functions.name = reinterpret_cast<decltype(out.functions.name)>(dlsym(library, "SDL_" #name));        \
    if (!out.functions.name && out.error.empty()) out.error = "SDL2 lacks SDL_" #name;
    BODYGUIDE_SDL_FUNCTIONS(BODYGUIDE_SDL_FIND)
#undef BODYGUIDE_SDL_FIND
    return out;
}

}  // namespace

const SdlFunctions* loadSdl(std::string& error) {
    static const Loaded loaded = loadSdlOnce();
    error = loaded.error;
    return loaded.error.empty() ? &loaded.functions : nullptr;
}

}  // namespace bodyguide

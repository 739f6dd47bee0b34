#pragma once
// SDL_ttf and SDL_image are opened at run time, not linked: with the thirty libraries they
// bring, loading them costs a start several milliseconds, which the window has spent on a
// thread of its own while it is made and the game is built.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <iostream>

namespace plat {

// Looks up one call of a library opened with dlopen; false when it has none of that name.
template <class F>
bool bindCall(void* lib, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

// Opens `file` with dlopen and binds the calls `bind` names into one Calls, made once per type;
// null, with the reason on stderr ("who: no lib (...), without"), when the library or one of
// its calls is missing.
template <class Calls, class Bind>
const Calls* openCalls(const char* file, const char* who, const char* lib, const char* without,
                       Bind bind) {
    void* h = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        std::cerr << who << ": no " << lib << " (" << dlerror() << "), " << without << "\n";
        return nullptr;
    }
    static Calls calls;
    if (!bind(h, calls)) {
        std::cerr << who << ": " << lib << " lacks a call we need, " << without << "\n";
        return nullptr;
    }
    return &calls;
}

struct TtfCalls {
    decltype(&::TTF_Init) Init;
    decltype(&::TTF_Quit) Quit;
    decltype(&::TTF_OpenFont) OpenFont;
    decltype(&::TTF_CloseFont) CloseFont;
    decltype(&::TTF_SetFontStyle) SetFontStyle;
    decltype(&::TTF_SetFontSize) SetFontSize;
    decltype(&::TTF_SizeUTF8) SizeUTF8;
    decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended;
    decltype(&::TTF_FontLineSkip) FontLineSkip;
};

struct ImageCalls {
    decltype(&::IMG_LoadSizedSVG_RW) LoadSizedSVG_RW;
    decltype(&::IMG_SavePNG) SavePNG;
};

// The library's calls, opened by the first caller (another caller meanwhile waits for it);
// null, with the reason on stderr once, when the library or a call we need is missing.
const TtfCalls* ttfCalls();
const ImageCalls* imageCalls();

}  // namespace plat

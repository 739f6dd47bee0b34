#include "backends/sdl/run_time_libs.h"

#include <iostream>

namespace plat {

const TtfCalls* ttfCalls() {
    static const TtfCalls* opened = []() -> const TtfCalls* {
        void* lib = dlopen("libSDL2_ttf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::cerr << "canvas: no SDL_ttf (" << dlerror() << "), text is not drawn\n";
            return nullptr;
        }
        static TtfCalls t;
        const bool ok = bindCall(lib, "TTF_Init", t.Init) && bindCall(lib, "TTF_Quit", t.Quit) &&
                        bindCall(lib, "TTF_OpenFont", t.OpenFont) &&
                        bindCall(lib, "TTF_CloseFont", t.CloseFont) &&
                        bindCall(lib, "TTF_SetFontStyle", t.SetFontStyle) &&
                        bindCall(lib, "TTF_SetFontSize", t.SetFontSize) &&
                        bindCall(lib, "TTF_SizeUTF8", t.SizeUTF8) &&
                        bindCall(lib, "TTF_RenderUTF8_Blended", t.RenderUTF8_Blended) &&
                        bindCall(lib, "TTF_FontLineSkip", t.FontLineSkip);
        if (!ok) {
            std::cerr << "canvas: SDL_ttf lacks a call we need, text is not drawn\n";
            return nullptr;
        }
        return &t;
    }();
    return opened;
}

const ImageCalls* imageCalls() {
    static const ImageCalls* opened = []() -> const ImageCalls* {
        void* lib = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::cerr << "canvas: no SDL_image (" << dlerror() << "), pictures are not drawn\n";
            return nullptr;
        }
        static ImageCalls c;
        const bool ok = bindCall(lib, "IMG_LoadSizedSVG_RW", c.LoadSizedSVG_RW) &&
                        bindCall(lib, "IMG_SavePNG", c.SavePNG);
        if (!ok) {
            std::cerr << "canvas: SDL_image lacks a call we need, pictures are not drawn\n";
            return nullptr;
        }
        return &c;
    }();
    return opened;
}

}  // namespace plat

/*
 * Fills one table of function pointers for SDL_ttf and one for SDL_image, each on first use and
 * kept for the rest of the run. Neither library is initialised here, so TTF_Init is left to the
 * caller.
 */
#include "backends/sdl/run_time_libs.h"

namespace plat {

const TtfCalls* ttfCalls() {
    // A null result is kept too, so a failed load is not tried again.
    static const TtfCalls* opened = openCalls<TtfCalls>(
        "libSDL2_ttf-2.0.so.0", "canvas", "SDL_ttf", "text is not drawn",
        [](void* lib, TtfCalls& t) {
            // The pointer is cast to the field's type, so a name paired with the wrong field still
            // compiles.
            return bindCall(lib, "TTF_Init", t.Init) && bindCall(lib, "TTF_Quit", t.Quit) &&
                   bindCall(lib, "TTF_OpenFont", t.OpenFont) &&
                   bindCall(lib, "TTF_CloseFont", t.CloseFont) &&
                   bindCall(lib, "TTF_SetFontStyle", t.SetFontStyle) &&
                   bindCall(lib, "TTF_SetFontSize", t.SetFontSize) &&
                   bindCall(lib, "TTF_SizeUTF8", t.SizeUTF8) &&
                   bindCall(lib, "TTF_RenderUTF8_Blended", t.RenderUTF8_Blended) &&
                   bindCall(lib, "TTF_FontLineSkip", t.FontLineSkip);
        });
    return opened;
}

const ImageCalls* imageCalls() {
    static const ImageCalls* opened =
        openCalls<ImageCalls>("libSDL2_image-2.0.so.0", "canvas", "SDL_image",
                              "pictures are not drawn", [](void* lib, ImageCalls& c) {
                                  // One missing name withholds the whole table: without
                                  // IMG_SavePNG, LoadSizedSVG_RW is unavailable too.
                                  return bindCall(lib, "IMG_LoadSizedSVG_RW", c.LoadSizedSVG_RW) &&
                                         bindCall(lib, "IMG_SavePNG", c.SavePNG);
                              });
    return opened;
}

}  // namespace plat

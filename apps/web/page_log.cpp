// The page's own logLine: each line to the console as a warning, without the C library's
// streams. Linked into the page as its own object, so engine/log.cpp's stdio version is
// never taken from the engine's archive.
#include <emscripten/console.h>

#include <string>

#include "engine/log.h"

namespace plat {

void logLine(std::string_view line) {
    emscripten_console_warn(std::string(line).c_str());
}

}  // namespace plat

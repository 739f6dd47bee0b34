/*
 * Writes a line by its length, then a newline, to stderr.
 */
#include "engine/log.h"

#include <cstdio>

namespace plat {

void logLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace plat

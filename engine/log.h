#pragma once
// One line of the program's own complaints to the error output (the page's console).
#include <string_view>

namespace plat {

// Written without printf, which the page does not otherwise need.
void logLine(std::string_view line);

}  // namespace plat

#pragma once
// The desktop window's events as the shared loop step takes them.
#include <optional>

#include "apps/host_loop.h"
#include "backends/sdl/sdl_window.h"

namespace apps {

// Focus lost and minimised are both the background (the loop step passes one change on
// once); focus gained and restored both the front; nothing for events the game ignores.
std::optional<HostEvent> hostEvent(const plat::WindowEvent& e);

}  // namespace apps

#!/usr/bin/env bash
# Fails when an include runs against the layers: engine knows no SDL, host, backends, game or
# apps; game and host know no SDL, backends or apps; backends know no game or apps; inside
# game/ nothing includes a layer above its own; the simulated clients know no SDL and no
# operating system; emscripten is known only to the page's bindings.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
inc() { grep -rnE '^\s*#\s*include\s*[<"]' "$@" 2>/dev/null | grep -E "$pat"; }
bad=$( { pat='[<"](SDL|nlohmann|host/|backends/|game/|apps/)' inc engine
         pat='[<"](SDL|backends/|apps/)' inc game host
         pat='[<"](game/|apps/)' inc backends
         # Backends stand side by side; only backends/common is shared.
         pat='[<"]backends/(sdl|web|sim)/' inc backends/fake backends/common
         pat='[<"]backends/(fake|web|sim)/' inc backends/sdl
         # The simulated clients serve the web build too: no SDL, no operating system.
         pat='[<"](SDL|backends/(sdl|fake|common)/|sys/|linux/|net/|netinet/|unistd|ifaddrs|spawn|fcntl)' inc backends/sim
         # Inside game/, lowest first: state, content, shell, scenes, puzzles, then the
         # services (the controller's outer parts, which read the rooms and puzzles: the
         # nudge), and on top the files in game/ itself (the controller's composition, the
         # library, the game). A folder includes only the ones before it.
         pat='[<"]game/(content|shell|services|scenes|puzzles|[a-z_]+\.h)' inc game/state
         pat='[<"]game/(shell|services|scenes|puzzles|[a-z_]+\.h)' inc game/content
         pat='[<"]game/(services|scenes|puzzles|[a-z_]+\.h)' inc game/shell
         pat='[<"]game/(services|puzzles|[a-z_]+\.h)' inc game/scenes
         pat='[<"]game/(services|[a-z_]+\.h)' inc game/puzzles
         pat='[<"]game/[a-z_]+\.h' inc game/services
         # The browser's own headers only where the page is bound: backends/web/html5 and
         # apps/web; the rest of backends/web is plain C++ that the native tests build.
         pat='[<"]emscripten' inc engine host game backends/common backends/fake backends/sim \
             backends/sdl apps/drive apps/desktop apps/*.h apps/*.cpp
         pat='[<"](emscripten|backends/web/html5)' inc backends/web/*.h backends/web/*.cpp
         pat='[<"]SDL' inc backends/web apps/web; } )
if [ -n "$bad" ]; then
    echo "includes across the layers:"
    printf '%s\n' "$bad"
    exit 1
fi
echo "layers hold"

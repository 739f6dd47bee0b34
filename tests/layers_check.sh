#!/usr/bin/env bash
# Fails when an include runs against the layers: engine knows no SDL, host, backends, game or
# apps; game and host know no SDL, backends or apps; backends know no game or apps; content
# and state know no mechanisms; the simulated clients know no SDL and no operating system.
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
inc() { grep -rnE '^\s*#\s*include\s*[<"]' "$@" 2>/dev/null | grep -E "$pat"; }
bad=$( { pat='[<"](SDL|nlohmann|host/|backends/|game/|apps/)' inc engine
         pat='[<"](SDL|backends/|apps/)' inc game host
         pat='[<"](game/|apps/)' inc backends
         # The simulated clients serve the web build too: no SDL, no operating system.
         pat='[<"](SDL|backends/(sdl|fake|common)/|sys/|linux/|net/|netinet/|unistd|ifaddrs|spawn|fcntl)' inc backends/sim
         pat='[<"]game/(shell|scenes|puzzles|services|library|game)' inc game/content game/state; } )
if [ -n "$bad" ]; then
    echo "includes across the layers:"
    printf '%s\n' "$bad"
    exit 1
fi
echo "layers hold"

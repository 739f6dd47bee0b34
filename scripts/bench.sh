#!/usr/bin/env bash
# Builds and runs the benchmarks (optimised, without sanitizers).
# --startup instead times the desktop program to its first frame against a minimal SDL
# program that opens the same window, side by side on one virtual display (options after it
# go to hyperfine).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--startup" ]; then
    shift
    scripts/deps.sh --startup-bench
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j"$(nproc)" --target escape escape_min_window
    # A home of its own, so no saved game is read or written.
    home="$(mktemp -d)"
    trap 'rm -rf "$home"' EXIT
    HOME="$home" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" \
        hyperfine -N --warmup 5 --runs 40 "$@" build/bench/escape_min_window \
        'build/bench/escape --quit-after-first-frame'
    exit 0
fi
scripts/deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$(nproc)" --target escape_bench
SDL_AUDIODRIVER=dummy build/bench/escape_bench "$@"

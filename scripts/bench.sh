#!/usr/bin/env bash
# Builds and runs the benchmarks (optimised, without sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$(nproc)" --target escape_bench
SDL_AUDIODRIVER=dummy build/bench/escape_bench "$@"

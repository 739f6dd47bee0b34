#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then each fuzz target for a bounded number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
# --web: emscripten, Chromium and playwright-core for the page and its browser test.
scripts/deps.sh --web
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)"
# No sound card or display is needed: the tests run headless on the virtual clock.
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --preset test "$@"
# Each fuzz target for a bounded number of inputs: seconds, not minutes.
scripts/fuzz.sh --runs 3000 record_reader
scripts/fuzz.sh --runs 300 drive_script

#!/usr/bin/env bash
# The page's benchmarks: download size (gzip), navigation to first frame in headless
# Chromium, processor time per second while resting in a scene. Not part of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
exec node bench/web/bench.mjs

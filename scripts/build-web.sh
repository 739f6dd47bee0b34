#!/usr/bin/env bash
# Builds the page into build/web/: index.html, escape.js and escape.wasm, nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web
if ! command -v em++ >/dev/null; then
    echo "build-web: em++ (Debian's emscripten) is missing and could not be installed" >&2
    exit 1
fi
# emcc's JavaScript optimiser needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)"
for f in index.html escape.js escape.wasm; do
    [ -s "build/web/$f" ] || { echo "build-web: build/web/$f was not made" >&2; exit 1; }
done
echo "build-web: build/web is ready ($(du -cb build/web/index.html build/web/escape.js build/web/escape.wasm | tail -1 | cut -f1) bytes)"

#!/usr/bin/env bash
# The page's benchmarks: download size (gzip), navigation to first frame in headless
# Chromium, processor time per second while resting in a scene. Not part of the tests.
#   --vs-pixi  the same, side by side with a PixiJS page of the same scene (bench/web/pixi,
#              pinned by its lock file, bundled with esbuild from npm)
#   --sizes    what the download is made of: files, wasm sections, code by library
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
case "${1:-}" in
    --vs-pixi)
        peer=bench/web/pixi
        stamp="$peer/node_modules/.package-lock.json"
        if [ ! -f "$stamp" ] || [ "$peer/package-lock.json" -nt "$stamp" ]; then
            npm ci --prefix "$peer" --no-audit --no-fund --loglevel=error
        fi
        mkdir -p build/web-pixi
        "$peer/node_modules/.bin/esbuild" "$peer/src/main.js" --bundle --minify --format=esm \
            --target=es2022 --log-level=warning --outfile=build/web-pixi/peer.js
        cp "$peer/index.html" build/web-pixi/index.html
        exec node bench/web/vs_pixi.mjs ;;
    --sizes)
        # The same page linked with function names kept, to tell the code apart.
        export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
        cmake --preset web -B build/web-named -DESCAPE_WEB_OUT="$PWD/build/web-named/out" \
            -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs >/dev/null
        cmake --build build/web-named -j"$(nproc)" --target escape-web >/dev/null
        exec node scripts/web-size.mjs build/web build/web-named/out/escape.wasm ;;
    "") exec node bench/web/bench.mjs ;;
    *) echo "usage: scripts/bench-web.sh [--vs-pixi | --sizes]" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# Builds the game and opens its window; with --web, builds the page and serves it instead.
#   scripts/play.sh --web [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
    shift
    port=8080
    if [ "${1:-}" = "--port" ]; then port="${2:?--port needs a number}"; shift 2; fi
    scripts/build-web.sh
    echo "Open the game in a browser on this machine: http://localhost:$port/"
    # Every address of this machine: a phone on the same network opens one of these.
    for ip in $(hostname -I 2>/dev/null); do
        case "$ip" in
            *:*) ;;  # the server listens on IPv4
            *) echo "  from a phone on the same network: http://$ip:$port/" ;;
        esac
    done
    echo "Ctrl+C stops the server."
    exec node scripts/serve-web.mjs --host 0.0.0.0 --port "$port" build/web
fi
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target escape escape-drive
exec build/release/escape "$@"

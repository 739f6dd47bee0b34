#!/usr/bin/env bash
# Crash soak of the save (not part of the test command): runs the game's save in a loop in a
# process of its own, kills it with SIGKILL at a random instant, and checks the store it left:
# once a first save has returned, the record must be that save or the next, whole, and
# Continue must bring it back. Never missing, never empty, never damaged.
#   scripts/soak.sh [KILLS]      (default 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target escape-soak >/dev/null
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
bin=build/release/escape-soak
dir=$(mktemp -d "${TMPDIR:-/tmp}/escape-soak-XXXXXX")
trap 'rm -rf "$dir"' EXIT
last=-1
saves=0
for ((i = 1; i <= kills; i++)); do
    out="$dir/out"
    "$bin" "$dir/store" "$last" >"$out" 2>"$dir/err" &
    pid=$!
    # A random instant from 0 to 400 ms: during start-up, Continue or any part of a save.
    sleep "0.$(printf '%03d' $((RANDOM % 400)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null && rc=0 || rc=$?
    if [ "$rc" -eq 3 ]; then
        echo "soak: kill $i: the store was not sound:"
        cat "$dir/err"
        exit 1
    fi
    # The record this process checked and continued (it may hold a save of the process
    # before that had not returned yet) is the game from here on.
    ok=$(sed -n 's/^ok //p' "$out" | tail -1)
    if [ -n "$ok" ] && [ "$ok" -ge 0 ]; then
        last=$ok
    fi
    n=$(sed -n 's/^saved //p' "$out" | tail -1)
    if [ -n "$n" ]; then
        saves=$((saves + n - (last < 0 ? 0 : last)))
        last=$n
    fi
    # Every kill is checked, also one that came before the next process got to its check.
    if ! "$bin" --check "$dir/store" "$last" >/dev/null 2>"$dir/err"; then
        echo "soak: kill $i (after save $last): the store was not sound:"
        cat "$dir/err"
        exit 1
    fi
done
echo "soak: $kills kills, $saves saves returned, the last was game $last; every store sound, Continue worked each time"

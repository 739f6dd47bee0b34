#!/usr/bin/env bash
# Builds and runs the benchmarks (optimised, without sanitizers).
#   scripts/bench.sh [GOOGLE-BENCHMARK OPTIONS]  the engine and game benchmarks
#   scripts/bench.sh --startup [RUNS]            the desktop program to its first frame, paired
#       on one virtual display with a minimal SDL program on the same (software) path and on
#       the default OpenGL path; three hyperfine series, each giving the game's median as a
#       ratio of each minimal program's median
#   scripts/bench.sh --rest [SECONDS]            the window (1600 x 960 under Xvfb) resting in
#       "main" and in one of its close-ups: processor time of the whole process per second,
#       and its peak resident memory; three runs on each drawing path
set -euo pipefail
cd "$(dirname "$0")/.."

# A home of its own, so no saved game is read or written.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

if [ "${1:-}" = "--startup" ]; then
    runs="${2:-40}"
    scripts/deps.sh --startup-bench
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j6 --target escape escape_min_window
    for series in 1 2 3; do
        HOME="$home" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" \
            hyperfine -N --warmup 5 --runs "$runs" --style none \
            --export-json "$home/startup$series.json" \
            'build/bench/escape_min_window --software' build/bench/escape_min_window \
            'build/bench/escape --quit-after-first-frame' >/dev/null
    done
    python3 - "$home" <<'PY'
import json, statistics, sys
rows = []
for n in (1, 2, 3):
    r = json.load(open(f"{sys.argv[1]}/startup{n}.json"))["results"]
    med = [statistics.median(x["times"]) for x in r]
    rows.append((med[2] / med[0], med[2] / med[1], med))
    print(f"series {n}: minimal software {med[0]*1e3:.1f} ms, minimal OpenGL {med[1]*1e3:.1f} ms, "
          f"game {med[2]*1e3:.1f} ms (medians)")
for i, what in ((0, "minimal program on the same path"), (1, "minimal program on OpenGL")):
    v = sorted(r[i] for r in rows)
    print(f"game / {what}: {v[0]:.2f} / {v[1]:.2f} / {v[2]:.2f} (min / median / max)")
PY
    exit 0
fi

if [ "${1:-}" = "--rest" ]; then
    seconds="${2:-20}"
    scripts/deps.sh --rest-bench
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j6 --target escape
    cat >"$home/rest.sh" <<'SH'
#!/usr/bin/env bash
# Inside the virtual display: start the window, tap into "main", measure, open a close-up,
# measure again. Taps are in stage points (800 x 480) mapped onto the window.
set -euo pipefail
seconds="$1"; shift
"$@" &
pid=$!
win="$(xdotool search --sync --name 'Ten Rooms Escape' | head -1)"
eval "$(xdotool getwindowgeometry --shell "$win")"
tap() {
    xdotool mousemove $((X + $1 * WIDTH / 800)) $((Y + $2 * HEIGHT / 480)) click 1
    sleep "$3"
}
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz="$(getconf CLK_TCK)"
rest() {
    local a b
    a="$(cpu)"; sleep "$seconds"; b="$(cpu)"
    awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", (b - a) * 1000 / hz / s }'
}
sleep 14                 # the splash and its advertisement
tap 760 40 1             # close the advertisement over the menu
tap 400 260 1.5          # Play
tap 400 420 3            # Next: "main"
scene="$(rest)"
tap 150 300 3            # a close-up of "main"
closeup="$(rest)"
peak="$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")"
gl="$(grep -cE 'libGL|libEGL|LLVM|_dri' "/proc/$pid/maps" || true)"
kill "$pid"
echo "window ${WIDTH}x${HEIGHT}: resting in main ${scene} ms/s, in a close-up ${closeup} ms/s, peak RSS ${peak} MB, OpenGL mappings ${gl}"
SH
    chmod +x "$home/rest.sh"
    for path in software accelerated; do
        for run in 1 2 3; do
            # A new game every run: a saved one would change the way in.
            runhome="$(mktemp -d -p "$home")"
            out="$(HOME="$runhome" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" \
                "$home/rest.sh" "$seconds" build/bench/escape "--$path" 2>/dev/null)" ||
                out="failed (exit status $?)"
            echo "$path, run $run: $out"
        done
    done
    exit 0
fi

scripts/deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j6 --target escape_bench
SDL_AUDIODRIVER=dummy build/bench/escape_bench "$@"

#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each one from its committed seed corpus.
#   scripts/fuzz.sh                  each target for 60 seconds
#   scripts/fuzz.sh --seconds S      each target for S seconds
#   scripts/fuzz.sh --runs N         each target for N inputs (the test command's bounded run)
#   ... [TARGET...]                  only these (record_reader, drive_script)
# New inputs that add coverage go to build/fuzz/work/TARGET, never into the committed corpus;
# a finding is written to build/fuzz/artifacts/ and the script fails. Mend it, then copy the
# input into fuzz/corpus/TARGET/ so it stays a case.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=(-max_total_time=60)
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) limit=(-max_total_time="$2"); shift 2 ;;
        --runs) limit=(-runs="$2"); shift 2 ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        *) targets+=("$1"); shift ;;
    esac
done
[ ${#targets[@]} -eq 0 ] && targets=(record_reader drive_script)

scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
out=build/fuzz
mkdir -p "$out/artifacts"
status=0
for t in "${targets[@]}"; do
    mkdir -p "$out/work/$t"
    log="$out/$t.log"
    # Inputs run one after another in one process; -timeout catches an input that hangs.
    if "$out/fuzz_$t" "${limit[@]}" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$t-" "$out/work/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        echo "fuzz $t: ${runs:-?} inputs run clean"
    else
        echo "fuzz $t: FOUND A FAULT (log: $log)"
        grep -E "ERROR|runtime error|SUMMARY|Test unit written" "$log" | head -20 || true
        status=1
    fi
done
exit $status

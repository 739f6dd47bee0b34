#!/usr/bin/env bash
# The layers check against small trees of one include each: every upward include inside
# game/ is refused (and named), every downward one is let through, and the real tree holds.
set -u
here=$(cd "$(dirname "$0")" && pwd)
check=$here/layers_check.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

# verdict  file                           include
cases='
refused  game/state/schema.cpp          game/content/scenes.h
refused  game/content/scenes.cpp        game/shell/ads.h
refused  game/shell/ads.h               game/services/advertising.h
refused  game/shell/screens.cpp         game/scenes/use_spots.h
refused  game/shell/saving.cpp          game/library.h
refused  game/services/nudge.cpp        game/library.h
refused  game/scenes/doors.cpp          game/services/rating.h
refused  game/scenes/pickups.cpp        game/puzzles/lock.h
refused  game/puzzles/lock.cpp          game/game.h
refused  game/puzzles/lock.cpp          game/services/nudge.h
held     game/content/scenes.h          game/state/my_var.h
held     game/shell/inventory.cpp       game/content/items.h
held     game/services/advertising.cpp  game/shell/ads.h
held     game/scenes/doors.cpp          game/shell/ads.h
held     game/puzzles/lock.cpp          game/scenes/spot_kit.h
held     game/services/nudge.cpp        game/puzzles/lock.h
held     game/services/hint_rating.cpp  game/scenes/spot_kit.h
held     game/controller.cpp            game/services/rating.h
held     game/library.cpp               game/puzzles/lock.h
'
while read -r want file include; do
    [ -n "$want" ] || continue
    root=$tmp/$want-${file//\//_}
    mkdir -p "$root/$(dirname "$file")"
    printf '#pragma once\n#include "%s"\n' "$include" >"$root/$file"
    out=$("$check" "$root" 2>&1)
    rc=$?
    if [ "$want" = refused ]; then
        if [ $rc -ne 1 ] || ! grep -qF "$file:2:#include \"$include\"" <<<"$out"; then
            echo "not refused: $file including $include (exit $rc): $out"
            fail=1
        fi
    elif [ $rc -ne 0 ]; then
        echo "refused wrongly: $file including $include: $out"
        fail=1
    fi
done <<<"$cases"

if ! out=$("$check" "$here/.." 2>&1); then
    echo "the tree: $out"
    fail=1
fi
[ $fail -eq 0 ] && echo "layers check refuses every upward include"
exit $fail

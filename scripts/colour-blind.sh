#!/usr/bin/env bash
# Draws every lock's face with its inputs and every card that shows its code (as the game
# draws them, by escape-art --locks), then each as a red-green colour-blind player sees it:
# build/colour-blind/lock-NN-LOOK.png puts the picture, deuteranopia and protanopia side by
# side. A lock and its cards must still match in the two right-hand columns, by symbol or
# shape where the colours have run together.
#   scripts/colour-blind.sh [PNG...]
# With PNGs (driver screenshots, say), those are put through the same simulation instead, into
# build/colour-blind/NAME.png.
# Needs ImageMagick (convert, montage). The matrices are Machado, Oliveira and Fernandes
# (2009) at full severity.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v convert >/dev/null && command -v montage >/dev/null || {
    echo "colour-blind.sh: needs ImageMagick (convert and montage)" >&2
    exit 2
}
out=build/colour-blind
raw=$out/as-drawn
rm -rf "$out"
mkdir -p "$raw"
if [ $# -gt 0 ]; then
    for f in "$@"; do cp "$f" "$raw/"; done
else
    scripts/deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release -j"$(nproc)" --target escape-art
    SDL_VIDEODRIVER=dummy build/release/escape-art --locks "$raw" >/dev/null
fi
deutan="0.367322 0.860646 -0.227968  0.280085 0.672501 0.047413  -0.011820 0.042940 0.968881"
protan="0.152286 1.052583 -0.204868  0.114503 0.786281 0.099216  -0.003882 -0.048116 1.051998"
for f in "$raw"/*.png; do
    name=$(basename "$f" .png)
    convert "$f" -color-matrix "3x3: $deutan" "$out/$name-deutan.png"
    convert "$f" -color-matrix "3x3: $protan" "$out/$name-protan.png"
    montage -label "$name" "$f" -label deuteranopia "$out/$name-deutan.png" \
        -label protanopia "$out/$name-protan.png" -tile 3x1 -geometry +6+6 \
        -background '#303034' -fill white -pointsize 18 "$out/$name.png"
    rm "$out/$name-deutan.png" "$out/$name-protan.png"
    echo "$out/$name.png"
done

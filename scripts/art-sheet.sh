#!/usr/bin/env bash
# Renders every picture, labelled with its file name, into PNG contact sheets under
# build/art-sheet/ (one or more per folder of game/content/art/: GROUP-1.png, ...), drawn by
# the desktop renderer the game uses.
#   scripts/art-sheet.sh [--no-labels] [GROUP...]
# --no-labels numbers the pictures instead of naming them (to ask someone what they show);
# GROUPs (items, locks, f2, ...) limit the sheets to those folders.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target escape-art
mkdir -p build/art-sheet
rm -f build/art-sheet/*.png
SDL_VIDEODRIVER=dummy build/release/escape-art --sheet build/art-sheet "$@"

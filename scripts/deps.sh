#!/usr/bin/env bash
# Installs the Debian packages the game needs, if any is missing (sudo when not root).
set -euo pipefail
pkgs=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
      libsdl2-image-dev nlohmann-json3-dev fonts-dejavu-core libgtest-dev googletest
      libbenchmark-dev clang libclang-rt-14-dev)
for opt in "$@"; do
    case "$opt" in
        --with-xvfb) pkgs+=(xvfb xauth) ;;
        # The start-up benchmark: a window on a virtual display, timed side by side.
        --startup-bench) pkgs+=(xvfb xauth hyperfine) ;;
        # The resting benchmark: the window on a virtual display, tapped into a scene.
        --rest-bench) pkgs+=(xvfb xauth xdotool) ;;
        # The page and its browser test: emscripten, Chromium, node (npm comes with
        # Debian's npm package unless the node installed already brings its own).
        --web) pkgs+=(emscripten terser chromium nodejs)
               command -v npm >/dev/null || pkgs+=(npm) ;;
    esac
done
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}"
fi
# The browser test drives Chromium through playwright-core, pinned by tests/web's lock file.
# It never downloads a browser of its own: the test starts the chromium on PATH.
if [[ " $* " == *" --web "* ]]; then
    web="$(dirname "$0")/../tests/web"
    stamp="$web/node_modules/.package-lock.json"
    if [ ! -f "$stamp" ] || [ "$web/package-lock.json" -nt "$stamp" ]; then
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$web" --no-audit --no-fund --loglevel=error
    fi
fi

#!/usr/bin/env bash
# Sets up, builds the release configuration and starts the game: in a window when a display is there,
# headless otherwise (a short run that prints its summary). Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/tumbleyard "$@"
else
  exec ./build/release/app/tumbleyard --headless --seconds 60 "$@"
fi

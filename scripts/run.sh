#!/usr/bin/env bash
# Installs what is missing, builds and plays the game in a window
# (build/release/apps/desktop/babycare; extra arguments go to it). Where
# there is no display, babycare says so in one line (exit status 3) and the
# headless runner plays the demo script instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"
status=0
build/release/apps/desktop/babycare "$@" || status=$?
if [ "$status" -eq 3 ]; then
  exec build/release/apps/sim/babycare-sim --script assets/scripts/demo.sim
fi
exit "$status"

#!/usr/bin/env bash
# Installs what is missing, builds and plays the game: for now the headless
# runner on the bundled demo script (extra arguments go to babycare-sim).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"
exec build/release/apps/sim/babycare-sim --script assets/scripts/demo.sim "$@"

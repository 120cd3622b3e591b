#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: once in the
# optimised build, once under AddressSanitizer and UndefinedBehaviorSanitizer;
# then checks the layout of the lines changed since the previous commit
# (scripts/check_format.sh; BABYCARE_FORMAT_BASE names another base).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
for preset in release asan; do
  echo "== $preset: build" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test" >&2
  ctest --preset "$preset" -j "$jobs"
done
scripts/check_format.sh

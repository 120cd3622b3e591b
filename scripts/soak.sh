#!/usr/bin/env bash
# Monkey soak: random play for GAME_SECONDS of game time in every scene
# (loader, room, each mini-game scene) under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the invariants checked as it goes
# (fuzz/monkey.h). Builds the asan preset's babycare-monkey first.
#
#   scripts/soak.sh GAME_SECONDS [SEED] [more babycare-monkey options]
#
# The seed (default: from the clock) is printed first: the same seed plays
# the same run again. Prints a JSON summary; exit status 1 when an invariant
# broke, or the sanitizers stopped the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: soak.sh GAME_SECONDS [SEED] [options]}
seed=${2:-$(date +%s)}
shift $(( $# >= 2 ? 2 : 1 ))
cmake --preset asan >/dev/null
cmake --build --preset asan -j 4 --target babycare-monkey >&2
echo "soak.sh: seed $seed, ${seconds}s of game time (replay: scripts/soak.sh $seconds $seed)" >&2
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
exec build/asan/fuzz/babycare-monkey --seconds "$seconds" --seed "$seed" "$@"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (their own build folder,
# build/fuzz: ASan + UBSan + libFuzzer) and runs them.
#
#   scripts/fuzz.sh build                       build only
#   scripts/fuzz.sh TARGET SECONDS [OPTIONS]    build, then fuzz TARGET for SECONDS
#   scripts/fuzz.sh all SECONDS [OPTIONS]       every target at once, in parallel
#
# Targets: script_lines, store_file, host_messages, peer_messages (fuzz/*_fuzz.cpp).
# OPTIONS: --no-build (use what is built), --scratch (a throw-away corpus
# instead of build/fuzz/corpus/TARGET), --keep-going (fork mode: go on past
# crashes and timeouts, keeping each in build/fuzz/artifacts/TARGET/); any
# other -flag=value goes to libFuzzer (e.g. --seed=1 as -seed=1).
# Seeds come from fuzz/corpus/TARGET (an .sql file there is made into a
# store file first); script_lines also starts from the runner scripts of
# every scene (assets/scripts/*.sim, docs/screenshots/*.sim). Exit status:
# libFuzzer's (0: nothing found).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/fuzz
targets=(script_lines store_file host_messages peer_messages)

usage() { sed -n '2,16p' "$0" >&2; exit 2; }
[ $# -ge 1 ] || usage

build_targets() {
  mkdir -p "$build"
  # Two test runs (release and asan suites) may ask at once: one builds.
  (
    flock 9
    if [ ! -f "$build/build.ninja" ]; then
      CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
        -DBABYCARE_SANITIZE=ON -DBABYCARE_FUZZ=ON \
        -DBABYCARE_BUILD_TESTS=OFF -DBABYCARE_BUILD_BENCH=OFF -DBABYCARE_BUILD_DESKTOP=OFF >/dev/null
    fi
    cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]/#/fuzz_}" >&2
  ) 9>"$build.lock"
}

# The seeds of one target, store files made from their SQL.
make_seeds() {
  local target=$1 seeds=$build/seeds/$1
  rm -rf "$seeds" && mkdir -p "$seeds"
  local scripts=()
  [ "$target" = script_lines ] && scripts=("$root"/assets/scripts/*.sim "$root"/docs/screenshots/*.sim)
  for f in "$root/fuzz/corpus/$target"/* "${scripts[@]}"; do
    [ -e "$f" ] || continue
    case "$f" in
      *.sql) sqlite3 "$seeds/$(basename "${f%.sql}").sqlite" <"$f" ;;
      *) cp "$f" "$seeds/$(basename "$(dirname "$f")")_$(basename "$f")" ;;  # two folders may share a name
    esac
  done
}

run_target() {
  local target=$1 seconds=$2; shift 2
  local corpus=$build/corpus/$target artifacts=$build/artifacts/$target
  local extra=() keep=0
  for a in "$@"; do
    case "$a" in
      --scratch) corpus=$(mktemp -d); trap "rm -rf '$corpus'" EXIT ;;
      --keep-going) keep=1 ;;
      --no-build) ;;
      --*=*) extra+=("-${a#--}") ;;
      -*=*) extra+=("$a") ;;
      *) echo "fuzz.sh: unknown option $a" >&2; exit 2 ;;
    esac
  done
  mkdir -p "$corpus" "$artifacts"
  make_seeds "$target"
  [ $keep -eq 1 ] && extra+=(-fork=2 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  echo "fuzz.sh: $target for ${seconds}s, corpus $corpus, findings in $artifacts/" >&2
  local max_len=4096
  [ "$target" = store_file ] && max_len=65536  # a store file is several 4 KiB pages
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=$max_len \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "${extra[@]}" "$corpus" "$build/seeds/$target"
}

case "$1" in
  build) build_targets; exit 0 ;;
esac
[ $# -ge 2 ] || usage
target=$1 seconds=$2; shift 2
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: SECONDS must be a whole number" >&2; exit 2; }
[[ " $* " == *" --no-build "* ]] || build_targets
if [ "$target" = all ]; then
  status=0 pids=()
  for t in "${targets[@]}"; do
    run_target "$t" "$seconds" "$@" >"$build/$t.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { status=1; echo "fuzz.sh: ${targets[$i]} found something: $build/${targets[$i]}.log" >&2; }
  done
  for t in "${targets[@]}"; do echo "== $t"; grep -E '^(stat::|#[0-9]+.*DONE|INFO: fuzzed for)' "$build/$t.log" | tail -8; done
  exit $status
fi
[[ " ${targets[*]} " == *" $target "* ]] || { echo "fuzz.sh: no target $target (${targets[*]})" >&2; exit 2; }
run_target "$target" "$seconds" "$@"

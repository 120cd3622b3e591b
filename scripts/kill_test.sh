#!/usr/bin/env bash
# Kill test: kills the runner with SIGKILL at random moments while it
# flushes the store, N times, then checks after each kill that the store
# passes SQLite's integrity_check and that no committed key is lost.
#
#   scripts/kill_test.sh N [SEED]
#
# One store lives across all N runs, as on a phone that is switched off again
# and again. Run r writes, per step j: "kill.seq" = r*1000000 + j and
# "kill.run.<r>" = r, then `save` (a flush), then `scene`, whose output line
# says the flush has returned: that step is committed. After the kill the
# store must hold "kill.seq" at least as high as the last committed step (and
# at most one step further: a flush that returned just before the kill
# without its line being read), and "kill.run.<q>" of every earlier run that
# committed anything. The store starts with 2,000 filler keys so that a
# flush takes long enough to be hit.
# The runner: $BABYCARE_SIM, else build/release/apps/sim/babycare-sim.
# Each kill comes KILL_TEST_MIN_MS (default 20) plus up to KILL_TEST_SPAN_MS
# (default 600) milliseconds after the runner's start.
# Exit status 0 when every check held; 1 otherwise (every failure is listed).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:?usage: kill_test.sh N [SEED]}
seed=${2:-$RANDOM}
sim=${BABYCARE_SIM:-build/release/apps/sim/babycare-sim}
[ -x "$sim" ] || { echo "kill_test.sh: no runner at $sim (build first)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill_test.sh: needs the sqlite3 program (scripts/install_deps.sh)" >&2; exit 2; }
RANDOM=$seed
# stdbuf preloads a library ahead of a sanitized runner's ASan runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store=$work/prefs.sqlite
echo "kill_test.sh: $n kills, seed $seed, store $store" >&2

# Filler keys, written once and flushed.
{
  for i in $(seq 1 2000); do echo "set-pref filler.$i string value-of-filler-key-$i"; done
  echo save
} | "$sim" --prefs "$store" >/dev/null

failures=0 committed_runs=() kills=0 mid_flush=0 steps_total=0 corrupt=0 lost=0
fail() { echo "kill_test.sh: run $1: $2" >&2; failures=$((failures + 1)); }

for r in $(seq 1 "$n"); do
  script=$work/script.sim out=$work/out.jsonl
  : >"$script"
  for j in $(seq 1 400); do
    printf 'set-pref kill.seq int %d\nset-pref kill.run.%d int %d\nsave\nscene\n' $((r * 1000000 + j)) "$r" "$r" >>"$script"
  done
  # Line-buffered output: a `scene` line is out as soon as its flush returned.
  stdbuf -oL "$sim" --prefs "$store" --script "$script" >"$out" 2>"$work/err" &
  pid=$!
  # Kill at a random moment of the first half-second or so (the runner's start included).
  delay=$((RANDOM % ${KILL_TEST_SPAN_MS:-600} + ${KILL_TEST_MIN_MS:-20}))
  sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  kills=$((kills + 1))
  # Killed (137) or finished (0); anything else is the runner's own failure.
  if [ "$status" -ne 137 ] && [ "$status" -ne 0 ]; then
    fail "$r" "the runner stopped by itself with status $status: $(head -c 300 "$work/err")"
  fi
  # A journal left behind means the kill hit a flush in flight.
  if [ -s "$store-journal" ] || [ -s "$store-wal" ]; then mid_flush=$((mid_flush + 1)); fi
  done_steps=$(grep -c '"scene"' "$out" || true)
  steps_total=$((steps_total + done_steps))

  check=$(sqlite3 "$store" 'PRAGMA integrity_check' 2>&1 || true)
  if [ "$check" != ok ]; then
    fail "$r" "integrity_check says: $check"
    corrupt=$((corrupt + 1))
    cp "$store" "$work/../kill-corrupt-$r.sqlite" 2>/dev/null || true
    continue
  fi
  ls "$store".corrupt-* >/dev/null 2>&1 && fail "$r" "the store was moved aside: $(ls "$store".corrupt-*)"
  seq_value=$(sqlite3 "$store" "SELECT value FROM prefs WHERE key = 'kill.seq'" 2>/dev/null || true)
  if [ "$done_steps" -gt 0 ]; then
    want=$((r * 1000000 + done_steps))
    if [ -z "$seq_value" ] || [ "$seq_value" -lt "$want" ] || [ "$seq_value" -gt $((want + 1)) ]; then
      fail "$r" "kill.seq is '${seq_value}' after $done_steps committed steps (want $want or $((want + 1)))"
      lost=$((lost + 1))
    fi
    committed_runs+=("$r")
  elif [ -n "$seq_value" ] && [ "$seq_value" -gt $((r * 1000000 + 1)) ]; then
    fail "$r" "kill.seq is $seq_value, beyond anything this run could have flushed"
  fi
  # Every committed run's key, read in one query.
  declare -A stored=()
  while IFS='|' read -r key value; do stored[$key]=$value; done \
    < <(sqlite3 "$store" "SELECT key, value FROM prefs WHERE key LIKE 'kill.run.%'" 2>/dev/null || true)
  missing=()
  for q in "${committed_runs[@]}"; do
    [ "${stored[kill.run.$q]:-}" = "$q" ] || missing+=("kill.run.$q")
  done
  unset stored
  if [ ${#missing[@]} -gt 0 ]; then
    fail "$r" "committed keys lost: ${missing[*]}"
    lost=$((lost + 1))
  fi
  fillers=$(sqlite3 "$store" "SELECT count(*) FROM prefs WHERE key LIKE 'filler.%'" 2>/dev/null || echo 0)
  [ "$fillers" = 2000 ] || { fail "$r" "filler keys: $fillers of 2000"; lost=$((lost + 1)); }
done

[ ${#committed_runs[@]} -gt 0 ] || fail all "no run committed anything: nothing was tested"
echo "{\"kill_test\": {\"seed\": $seed, \"kills\": $kills, \"kills_mid_flush\": $mid_flush, \"committed_steps\": $steps_total, \"runs_with_commits\": ${#committed_runs[@]}, \"corrupt_stores\": $corrupt, \"lost_keys\": $lost, \"failures\": $failures}}"
[ $failures -eq 0 ]

#!/usr/bin/env bash
# Plays the scripts of scripts/same_play/ through two builds of babycare-sim
# and compares what they print and the stores they leave, byte for byte: a
# change meant to keep behaviour (a faster frame, a cheaper sync) must give
# the same run. Each script runs with its own fresh store file, the same
# seed and the same clock.
#
#   scripts/same_play.sh SIM_BEFORE SIM_AFTER [NAME...]
#
# NAME picks scripts by name (default: all). Prints one line per script,
# "same NAME" or "differs NAME: WHAT", with each build's wall time; exit
# status 1 when any differs.
set -euo pipefail
cd "$(dirname "$0")/.."
before=${1:?usage: same_play.sh SIM_BEFORE SIM_AFTER [NAME...]}
after=${2:?usage: same_play.sh SIM_BEFORE SIM_AFTER [NAME...]}
shift 2
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in scripts/same_play/*.sim; do names+=("$(basename "$f" .sim)"); done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play() {  # SIM SIDE NAME: runs one script, leaves WORK/SIDE/NAME.{out,db*}, prints the milliseconds it took
  local sim=$1 side=$2 name=$3 start end
  mkdir -p "$work/$side"
  start=$(date +%s%N)
  "$sim" --seed 7 --clock "2024-03-01 09:00:00" --prefs "$work/$side/$name.db" \
    --script "scripts/same_play/$name.sim" >"$work/$side/$name.out" 2>"$work/$side/$name.err" || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

status=0
for name in "${names[@]}"; do
  t_before=$(play "$before" before "$name")
  t_after=$(play "$after" after "$name")
  what=()
  cmp -s "$work/before/$name.out" "$work/after/$name.out" || what+=("output")
  for file in "$work/before/$name".db*; do
    other="$work/after/$(basename "$file")"
    [ -e "$other" ] && cmp -s "$file" "$other" || what+=("$(basename "$file")")
  done
  for file in "$work/after/$name".db*; do
    [ -e "$work/before/$(basename "$file")" ] || what+=("$(basename "$file") only after")
  done
  if [ ${#what[@]} -eq 0 ]; then
    printf 'same %s (%s ms before, %s ms after, %s lines)\n' "$name" "$t_before" "$t_after" \
      "$(wc -l <"$work/after/$name.out")"
  else
    printf 'differs %s: %s\n' "$name" "${what[*]}"
    status=1
  fi
done
exit $status

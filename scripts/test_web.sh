#!/usr/bin/env bash
# Builds the browser version (scripts/web.sh) and tests it:
#  1. the runner built for node prints what the native runner prints, line for
#     line, with the same exit status, for each script in the table below;
#  2. the page in headless Chromium, at a phone's viewport and with touch:
#     the loader, the room, a feeding, the store across a reload, the back
#     gesture (tests/web/browser.test.mjs, driven by puppeteer-core);
#  3. a visit between two pages over WebRTC, in a network namespace with
#     loopback alone (scripts/test_web_visit.sh).
# Extra arguments are script files for step 1 instead of the table.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

scripts/web.sh
out=${BABYCARE_WEB_OUT:-$PWD/build/web}

echo "== web: the native runner" >&2
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target babycare-sim
native=build/release/apps/sim/babycare-sim

# script | runner options. Positions reached through the math library's
# trigonometry (a walk, a turn) can differ in their last digit: the browser
# build's library rounds some results otherwise. These runs do not meet that.
runs=(
  "assets/scripts/demo.sim|"
  "assets/scripts/demo.sim|--screen 720x1280 --orientation portrait --platform web --dt 0.025"
  "docs/screenshots/loader.sim|--screen 1280x720"
  "docs/screenshots/room.sim|--screen 1280x720"
  "docs/screenshots/feeding.sim|--screen 1280x720"
  "docs/screenshots/fed.sim|--screen 720x1280 --orientation portrait"
  "docs/screenshots/shop.sim|--screen 1280x720"
  "assets/scripts/shooter.sim|--seed 3"
  "tests/web/scripts/parity.sim|--seed 7 --clock \"2025-06-30 23:59:30\""
  "tests/web/scripts/parity.sim|--seed 3 --screen 1920x1080"
  "tests/web/scripts/parity.sim|--screen 2400x1080 --dt 0.02"
)
if [ $# -gt 0 ]; then
  runs=()
  for script in "$@"; do runs+=("$script|"); done
fi

echo "== web: the runner for node against the native one" >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
for run in "${runs[@]}"; do
  script=${run%%|*} options=${run#*|}
  eval "set -- $options"
  native_status=0 node_status=0
  "$native" "$@" --script "$script" >"$work/native.out" 2>/dev/null || native_status=$?
  node --no-experimental-fetch "$out/babycare-sim.js" "$@" --script "$script" >"$work/node.out" 2>/dev/null ||
    node_status=$?
  if [ "$native_status" = "$node_status" ] && cmp -s "$work/native.out" "$work/node.out"; then
    passed=$((passed + 1))
    echo "ok: $script $options ($(wc -l <"$work/native.out") lines, status $native_status)"
  else
    failed=$((failed + 1))
    echo "FAILED: $script $options (status native $native_status, node $node_status)"
    diff "$work/native.out" "$work/node.out" | head -20 || true
  fi
done
echo "runner parity: $passed passed, $failed failed"

echo "== web: the page in headless Chromium" >&2
(cd tests/web && { [ -d node_modules/puppeteer-core ] && [ node_modules/.package-lock.json -nt package-lock.json ] ||
  npm ci --no-audit --no-fund --loglevel=error; })
browser_status=0
(cd tests/web && BABYCARE_WEB_OUT="$out" node --test browser.test.mjs) || browser_status=$?

# A visit between two pages over WebRTC, in a loopback-only network namespace.
visit_status=0
BABYCARE_WEB_SKIP_BUILD=1 BABYCARE_WEB_OUT="$out" scripts/test_web_visit.sh || visit_status=$?

[ "$failed" -eq 0 ] && [ "$browser_status" -eq 0 ] && [ "$visit_status" -eq 0 ]

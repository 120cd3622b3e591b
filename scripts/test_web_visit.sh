#!/usr/bin/env bash
# A visit between two browser pages over WebRTC (tests/web/visit.test.mjs),
# run in a network namespace of its own that has loopback alone, so that
# nothing WebRTC offers or sends can leave 127.0.0.1. Builds the page first
# (scripts/web.sh) unless BABYCARE_WEB_SKIP_BUILD=1.
#
# Needs root (or CAP_NET_ADMIN) for `ip netns`: without it the script says so
# and fails; it never runs the test outside a namespace.
#
#   scripts/test_web_visit.sh
# Environment: as tests/web/visit.test.mjs (BABYCARE_WEB_OUT, CHROMIUM,
# BABYCARE_WEB_VISIT_SCREENSHOT).
set -euo pipefail
cd "$(dirname "$0")/.."

[ "${BABYCARE_WEB_SKIP_BUILD:-0}" = 1 ] || scripts/web.sh
export BABYCARE_WEB_OUT=${BABYCARE_WEB_OUT:-$PWD/build/web}
/usr/bin/python3 -c 'import aiohttp' 2>/dev/null ||
  { echo "test_web_visit: python3-aiohttp is missing (scripts/install_deps.sh installs it)" >&2; exit 1; }
(cd tests/web && { [ -d node_modules/puppeteer-core ] && [ node_modules/.package-lock.json -nt package-lock.json ] ||
  npm ci --no-audit --no-fund --loglevel=error; })

ns=babycare_web_visit_$$
if ! ip netns add "$ns" 2>/dev/null; then
  echo "test_web_visit: FAILED: cannot make a network namespace (needs root or CAP_NET_ADMIN for 'ip netns add');" \
    "the WebRTC visit test runs only in one, with loopback alone" >&2
  exit 1
fi
trap 'ip netns del "$ns" 2>/dev/null || true' EXIT
ip netns exec "$ns" ip link set lo up
echo "== web: a visit between two pages, in namespace $ns (loopback only)" >&2
ip netns exec "$ns" bash -c 'cd tests/web && node --test visit.test.mjs'

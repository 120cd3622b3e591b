#!/usr/bin/env bash
# A guest from outside the host's neighbourhood: two network namespaces
# joined by a veth pair on a documentation network that is neither loopback,
# link-local nor private, 203.0.113.1 (the host) and 203.0.113.99 (the
# guest). The host refuses the guest by default and lets it in with
# --visit-any-address. Removes its namespaces whatever happens. Needs root
# (ip netns); not part of CI.
#
#   scripts/visit_stranger_netns.sh [SIM]   # SIM: default build/release/apps/sim/babycare-sim
set -euo pipefail
cd "$(dirname "$0")/.."
SIM_ARG=${1:-}
# shellcheck source=netns_pair.sh
source scripts/netns_pair.sh 203.0.113.1 203.0.113.99

room='tap Loader_Start
frames 90
tap Form_Daily/Button_Form_Ok
frames 72
tap Button_Invitation
frames 72'
printf '%s\ntap Button_Host\nframes 2\nwait-real 12\n' "$room" > "$work/host.sim"
printf '%s\ntap Button_Join\nframes 2\ntap Connect_Adress\nframes 72\nkeyboard 203.0.113.1\nframes 2\ntap Button_Connect\nwait-real 11\nget Main.Invite.connectionEstablished\nget Network_Hint_Text.Label.text\n' \
  "$room" > "$work/guest.sim"

# Prints whether the guest got in when the host runs with the options given.
visit() {
  ip netns exec "$host_ns" "$sim" --lang en --visit-port 25000 "$@" --script "$work/host.sim" > "$work/host.out" 2>&1 &
  local host_pid=$!
  sleep 0.5
  ip netns exec "$guest_ns" "$sim" --lang en --visit-port 25000 --script "$work/guest.sim" > "$work/guest.out" 2>&1 || true
  wait "$host_pid" || true
  grep -q '"get":"Main.Invite.connectionEstablished","value":true' "$work/guest.out" && echo in || echo out
}

by_default=$(visit)
with_any=$(visit --visit-any-address)
echo "guest 203.0.113.99: by default $by_default, with --visit-any-address $with_any"
[ "$by_default" = out ] && [ "$with_any" = in ] || { echo "unexpected" >&2; exit 1; }

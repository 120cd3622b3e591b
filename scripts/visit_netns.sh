#!/usr/bin/env bash
# "Two computers" on one machine: two network namespaces joined by a veth
# pair, 10.0.77.1 (the host) and 10.0.77.2 (the guest), each running
# babycare-sim. The host hosts a visit and shows its code; the guest types
# that code (its own network's "10.0." goes before it) and joins. The script
# prints what each side read and says whether the visit happened; it removes
# its namespaces whatever happens. Needs root (ip netns); not part of CI.
#
#   scripts/visit_netns.sh [SIM]   # SIM: the runner, default build/release/apps/sim/babycare-sim
set -euo pipefail
cd "$(dirname "$0")/.."
SIM_ARG=${1:-}
# shellcheck source=netns_pair.sh
source scripts/netns_pair.sh 10.0.77.1 10.0.77.2

room='tap Loader_Start
frames 90
tap Form_Daily/Button_Form_Ok
frames 72'
checks='get Main.Invite.connectionEstablished
get Baby_Host_Name.Text3D.text
get Baby_Guest_Name.Text3D.text'
cat > "$work/host.sim" <<SIM
$room
set-pref Name_Pref string Hosty
tap Button_Invitation
frames 72
tap Button_Host
frames 2
get Invite_Code.Label.text
wait-real 4
$checks
tap Floor
wait-real 3
SIM
cat > "$work/guest.sim" <<SIM
$room
set-pref Name_Pref string Guesty
tap Button_Invitation
frames 72
tap Button_Join
frames 2
tap Connect_Adress
frames 72
keyboard CODE
frames 2
tap Button_Connect
wait-real 3
$checks
wait-real 2
get Main.Invite.peerDestination
SIM

# The host starts first; its code is what the guest types.
ip netns exec "$host_ns" stdbuf -oL "$sim" --lang en --visit-port 25000 --script "$work/host.sim" > "$work/host.out" 2>&1 &
host_pid=$!
code=""
for _ in $(seq 50); do
  code=$(sed -n 's/.*"get":"Invite_Code.Label.text","value":"\([^"]*\)".*/\1/p' "$work/host.out" | head -n 1)
  [ -n "$code" ] && break
  sleep 0.1
done
echo "host code: ${code:-none}"
sed -i "s/^keyboard CODE$/keyboard ${code:-none}/" "$work/guest.sim"
ip netns exec "$guest_ns" "$sim" --lang en --visit-port 25000 --script "$work/guest.sim" > "$work/guest.out" 2>&1 || true
wait "$host_pid" || true

for side in host guest; do
  echo "--- $side"
  grep -E '"get"|"peer":\{"event":"(PeerJoined|JoinedHost|JoinFailed|PeerLeft|LeftHost)"|"error"' "$work/$side.out" || true
done
if grep -q '"get":"Main.Invite.connectionEstablished","value":true' "$work/host.out" &&
   grep -q '"get":"Main.Invite.connectionEstablished","value":true' "$work/guest.out"; then
  echo "visit between 10.0.77.1 and 10.0.77.2 by code $code: both rooms in visit mode"
else
  echo "no visit" >&2
  exit 1
fi

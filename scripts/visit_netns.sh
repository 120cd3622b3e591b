#!/usr/bin/env bash
# "Two computers" on one machine: two network namespaces joined by a veth
# pair, 127.77.0.1 (the host) and 127.77.0.2 (the guest): loopback-range
# addresses on the cable, so nothing leaves the machine's own range; each
# runs babycare-sim. The host hosts a visit; the guest types the host's
# address on the cable and joins (the code a host shows stands for an
# address of its private network: on this cable it reads 127.0.0.1, so the
# codes' expansion is left to the unit tests of visit_address). The script
# prints what each side read and says whether the visit happened; it removes
# its namespaces whatever happens. Needs root (ip netns); not part of CI.
#
#   scripts/visit_netns.sh [SIM]   # SIM: the runner, default build/release/apps/sim/babycare-sim
set -euo pipefail
cd "$(dirname "$0")/.."
SIM_ARG=${1:-}
# Two namespaces joined by a veth pair, a scratch folder, all removed on exit.
sim=${SIM_ARG:-build/release/apps/sim/babycare-sim}
[ -x "$sim" ] || { echo "no runner at $sim: build it first (cmake --build --preset release)" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "needs root for ip netns" >&2; exit 2; }

host_ns=babycare_host_$$
guest_ns=babycare_guest_$$
work=$(mktemp -d)
cleanup() {
  ip netns del "$host_ns" 2>/dev/null || true
  ip netns del "$guest_ns" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$host_ns"
ip netns add "$guest_ns"
ip link add bc_h_$$ netns "$host_ns" type veth peer name bc_g_$$ netns "$guest_ns"
ip -n "$host_ns" addr add "127.77.0.1/24" dev bc_h_$$
ip -n "$guest_ns" addr add "127.77.0.2/24" dev bc_g_$$
# The cable carries loopback-range addresses (127.0.0.0/8), so that nothing
# here is ever sent to an address outside the machine's own range: each
# namespace keeps only 127.0.0.1 as its own and lets the rest of 127/8 be
# routed over the cable (route_localnet).
for ns in "$host_ns" "$guest_ns"; do
  ip netns exec "$ns" sysctl -q -w net.ipv4.conf.all.route_localnet=1
  ip -n "$ns" link set lo up
  ip -n "$ns" route del local 127.0.0.0/8 dev lo table local
  ip -n "$ns" route replace local 127.0.0.1 dev lo table local
done
ip -n "$host_ns" link set bc_h_$$ up
ip -n "$guest_ns" link set bc_g_$$ up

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

# The host starts first; the guest types its address once it hosts.
ip netns exec "$host_ns" stdbuf -oL "$sim" --lang en --visit-port 25000 --script "$work/host.sim" > "$work/host.out" 2>&1 &
host_pid=$!
code=""
for _ in $(seq 50); do
  code=$(sed -n 's/.*"get":"Invite_Code.Label.text","value":"\([^"]*\)".*/\1/p' "$work/host.out" | head -n 1)
  [ -n "$code" ] && break
  sleep 0.1
done
echo "host code: ${code:-none}"
sed -i "s/^keyboard CODE$/keyboard 127.77.0.1/" "$work/guest.sim"
ip netns exec "$guest_ns" "$sim" --lang en --visit-port 25000 --script "$work/guest.sim" > "$work/guest.out" 2>&1 || true
wait "$host_pid" || true

for side in host guest; do
  echo "--- $side"
  grep -E '"get"|"peer":\{"event":"(PeerJoined|JoinedHost|JoinFailed|PeerLeft|LeftHost)"|"error"' "$work/$side.out" || true
done
if grep -q '"get":"Main.Invite.connectionEstablished","value":true' "$work/host.out" &&
   grep -q '"get":"Main.Invite.connectionEstablished","value":true' "$work/guest.out"; then
  echo "visit between 127.77.0.1 and 127.77.0.2: both rooms in visit mode"
else
  echo "no visit" >&2
  exit 1
fi

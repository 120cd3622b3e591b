# Sourced by the visit's namespace scripts: checks the runner and root, then
# makes two network namespaces joined by a veth pair, $host_ns at the address
# $1 and $guest_ns at $2 (both /24), and a scratch folder $work, all removed
# when the script exits. Sets $sim to the runner ($SIM_ARG or the release build).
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
ip -n "$host_ns" addr add "$1/24" dev bc_h_$$
ip -n "$guest_ns" addr add "$2/24" dev bc_g_$$
for ns in "$host_ns" "$guest_ns"; do
  ip -n "$ns" link set lo up
done
ip -n "$host_ns" link set bc_h_$$ up
ip -n "$guest_ns" link set bc_g_$$ up

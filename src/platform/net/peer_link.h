#pragma once
// A link to one peer over the local network: a host that accepts a single
// peer, or a guest that joins a host by IPv4 address. The game sees whole
// messages (byte strings) and connection events; it never sees sockets.
//
// A transport is polled, never called back: Poll hands over what happened
// since the last poll, at most `maxEvents` at a time. PeerLinkSystem polls it
// once per frame on the main thread (stage 4), whether or not the window has
// focus, draining what arrived within a small time budget and at most
// kMaxPeerMessagesPerSecond messages a second, so a flooding peer can neither
// stall a frame nor build a backlog. The system lives as long as the engine,
// so a link survives scene loads.
//
// Who may join (PeerAdmission): a host lets in only peers from this
// machine's neighbourhood (loopback, link-local and private addresses) unless
// told otherwise, and only joins that carry the same protocol word; anything
// else is dropped before it takes a slot. Half-open joins are few and short,
// one per address, so they cannot keep a real guest out. A host with a guest
// refuses any other joiner, which sees JoinFailed (PeerRefusal::Busy), never
// JoinedHost.
//
// Everything a peer sends is outside data: the transport only frames it and
// caps its size (kMaxPeerMessageBytes); the receiver validates the content.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/status.h"

namespace platform {

// Larger messages are dropped on receipt and refused on sending.
inline constexpr std::size_t kMaxPeerMessageBytes = 1024;

enum class PeerEventKind {
  PeerJoined,  // host: a peer connected to us
  JoinedHost,  // guest: our join succeeded
  LeftHost,    // guest: the host went away (or we left)
  PeerLeft,    // host: the peer went away (or we dropped it)
  JoinFailed,  // guest: refused, timed out or unreachable (detail says which)
  Message,     // bytes from the peer
};

// Why a join failed, for the guest's hint.
enum class PeerRefusal {
  None,         // not a refusal
  Unreachable,  // no answer: nobody hosts there, or the host dropped the join
  Busy,         // the host already has a guest
  TimedOut,     // no welcome within the join's time-out
};

struct PeerEvent {
  PeerEventKind kind = PeerEventKind::Message;
  std::vector<std::uint8_t> bytes;  // Message only
  std::string detail;               // JoinFailed: a one-line reason
  PeerRefusal refusal = PeerRefusal::None;  // JoinFailed only
};

// An IPv4 address in host byte order (127.0.0.1 is 0x7F000001).
using Ipv4 = std::uint32_t;

// True for addresses of the machine's own neighbourhood: loopback
// (127.0.0.0/8), link-local (169.254.0.0/16) and the private ranges
// 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16.
bool IsNeighbourAddress(Ipv4 address);

// What a host lets in and a guest announces; set before Listen or Join.
struct PeerAdmission {
  // The word a join carries (a protocol's magic and version); a host drops
  // joins with another. 0: none is checked.
  std::uint32_t protocol = 0;
  // False: a host drops datagrams from addresses that are not neighbours
  // (IsNeighbourAddress). True: every address may join.
  bool anyAddress = false;
};

// Messages a second taken from a peer, at most; the rest are dropped.
inline constexpr int kMaxPeerMessagesPerSecond = 120;

class PeerTransport {
 public:
  virtual ~PeerTransport() = default;
  // Who may join and what a join carries (see PeerAdmission); kept for later
  // Listen and Join calls. A transport without such checks ignores it.
  virtual void SetAdmission(const PeerAdmission& admission) { (void)admission; }
  // Starts hosting on `port` (0: any free port; read it back with port()),
  // on the local address `bindAddress` (0: every address of the machine).
  // Error if already hosting or joined, or the port cannot be bound.
  virtual Status Listen(std::uint16_t port, Ipv4 bindAddress) = 0;
  // Starts joining `address`:`port`; the outcome arrives as JoinedHost or
  // JoinFailed within `timeoutSeconds` (0.5 to 10) by the guest's own clock.
  // JoinedHost means the host took us as its guest. Error if busy.
  virtual Status Join(Ipv4 address, std::uint16_t port, double timeoutSeconds) = 0;
  // Sends one message to the connected peer, reliably and in order.
  // Error without a peer or for more than kMaxPeerMessageBytes.
  virtual Status Send(const std::vector<std::uint8_t>& bytes) = 0;
  // Drops the peer (it sees LeftHost / PeerLeft) and stops hosting or
  // joining. Safe to call at any time.
  virtual void Close() = 0;
  // Appends at most `maxEvents` events that happened since the last poll.
  virtual void Poll(std::vector<PeerEvent>& out, int maxEvents) = 0;
  // The bound port while hosting, else 0.
  virtual std::uint16_t port() const = 0;
  virtual bool hosting() const = 0;
  virtual bool connected() const = 0;
  // A join is under way (neither JoinedHost nor JoinFailed yet).
  virtual bool joining() const = 0;

  // ---- Newest-only messages and links that meet by a room code ----
  // Sends a message that the next one of its kind replaces (a baby's move):
  // it may be lost or overtaken, and the receiver drops one older than the
  // newest it has seen. Where the link has no such channel, as Send.
  virtual Status SendLatest(const std::vector<std::uint8_t>& bytes) { return Send(bytes); }
  // True for a link whose host gets a short room code from a meeting point
  // (the browser's): the host shows roomCode() instead of an address, and a
  // guest joins with JoinRoom instead of Join.
  virtual bool meetsByRoomCode() const { return false; }
  // While hosting, the room's code once the meeting point gave one; else empty.
  virtual std::string roomCode() const { return {}; }
  // Starts joining the room `code` names (as typed; the link checks it); the
  // outcome arrives as with Join. Error where the link has no rooms or is busy.
  virtual Status JoinRoom(std::string_view code, double timeoutSeconds) {
    (void)code;
    (void)timeoutSeconds;
    return Status::Error("network: this link joins by address, not by room code");
  }
};

// For transports: moves the oldest of `queued` to `out`, at most `maxEvents`;
// how many it moved.
int MoveQueuedEvents(std::vector<PeerEvent>& queued, std::vector<PeerEvent>& out, int maxEvents);

// Two in-memory transports wired to each other, for tests: the first's
// Listen and the second's Join (any address, any port) pair them; delivery
// happens on the receiver's next Poll.
std::pair<std::unique_ptr<PeerTransport>, std::unique_ptr<PeerTransport>> MakeMemoryPeerPair();

// The UDP transport (ENet) where the build has it, else null.
std::unique_ptr<PeerTransport> MakeNetworkPeerTransport();

// The machine's IPv4 addresses other than loopback, for the host's code;
// empty where unknown.
std::vector<Ipv4> LocalIpv4Addresses();

// "a.b.c.d" for an address; parses one (digits and dots only, never a name
// lookup), false for anything else.
std::string FormatIpv4(Ipv4 address);
bool ParseIpv4(std::string_view text, Ipv4& out);

// The engine system that owns the frame's transport and polls it at stage 4.
// Components take the events with TakeEvents() in their frame step.
class PeerLinkSystem : public EngineSystem {
 public:
  // Events taken from the transport per poll; a frame polls until the
  // transport has nothing more or kServiceBudgetSeconds have passed.
  static constexpr int kMaxEventsPerFrame = 32;
  // Real seconds a frame spends draining the transport, at most (> 0).
  static constexpr double kServiceBudgetSeconds = 0.002;

  explicit PeerLinkSystem(Engine&) {}
  // Installs the transport (replacing and closing any earlier one). Null:
  // the network transport, made on first use of transport().
  void SetTransport(std::unique_ptr<PeerTransport> transport);
  // The transport; null where the build has none.
  PeerTransport* transport();
  // The port a host listens on (--visit-port); 0 for any free port.
  void SetPort(std::uint16_t port) { port_ = port; }
  std::uint16_t configuredPort() const { return port_; }
  // The local address a host listens on (--visit-listen); 0: every address.
  void SetListenAddress(Ipv4 address) { listenAddress_ = address; }
  Ipv4 listenAddress() const { return listenAddress_; }
  // Whether a host lets in peers from any address (--visit-any-address), not
  // only neighbours; read by whoever sets the transport's admission.
  void SetAcceptAnyAddress(bool any) { anyAddress_ = any; }
  bool acceptAnyAddress() const { return anyAddress_; }
  // The real clock (seconds, any epoch, never going back) that the time
  // budget and the message cap read; the steady clock unless a test sets one.
  void SetClock(std::function<double()> seconds) { clock_ = std::move(seconds); }
  // Told of every event as it is polled (a runner prints them); empty: none.
  void SetObserver(std::function<void(const PeerEvent&)> observer) { observer_ = std::move(observer); }
  // True while the transport hosts, joins or is joined: a front-end keeps
  // running frames then, even in the background.
  bool busy() const {
    return transport_ && (transport_->hosting() || transport_->connected() || transport_->joining());
  }
  // Everything polled since the last call, oldest first.
  std::vector<PeerEvent> TakeEvents();

  // Drains the transport (the frame's stage 4 does this). A front-end that
  // runs no frames (a window in the background) calls it so that the link
  // stays alive. Messages past kMaxPeerMessagesPerSecond in a second, and
  // messages nobody takes past a few frames' worth, are dropped; connection
  // events are always kept.
  void Service();
  void PhysicsStage(Engine&) override { Service(); }

 private:
  std::unique_ptr<PeerTransport> transport_;
  bool made_ = false;
  std::uint16_t port_ = 25000;
  Ipv4 listenAddress_ = 0;
  bool anyAddress_ = false;
  std::vector<PeerEvent> pending_;
  // The current one-second window of the message cap (steady clock, seconds).
  double windowStart_ = -1.0;
  int windowMessages_ = 0;
  std::function<void(const PeerEvent&)> observer_;
  std::function<double()> clock_;
};

// The event's name as a log prints it ("PeerJoined", "Message", ...).
const char* PeerEventName(PeerEventKind kind);

}  // namespace platform

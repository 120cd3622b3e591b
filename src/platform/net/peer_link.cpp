/*
 * Holds the transport-independent half of the peer link: an in-memory transport pair, IPv4 text
 * and range helpers, and the system that drains a transport each frame. Events flow from a
 * transport's Poll through Service, which applies the message caps and tells the observer, into a
 * pending list that TakeEvents empties. Service does nothing until a transport exists, so
 * SetTransport or transport() has to come first.
 */
#include "platform/net/peer_link.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iterator>

namespace platform {

namespace {

// One side of the in-memory pair. The two share a mailbox so that either may
// be destroyed first.
struct MemoryWire {
  bool listening = false;
  bool joined = false;
  // Each box is named for its reader: an event in toHost waits for the host side's next Poll.
  std::deque<PeerEvent> toHost, toGuest;
};

class MemoryTransport : public PeerTransport {
 public:
  MemoryTransport(std::shared_ptr<MemoryWire> wire, bool hostSide) : wire_(std::move(wire)), hostSide_(hostSide) {}
  ~MemoryTransport() override { Close(); }

  Status Listen(std::uint16_t, Ipv4) override {
    if (!hostSide_) return Status::Error("memory link: only the first of the pair hosts");
    if (wire_->listening) return Status::Error("memory link: already hosting");
    wire_->listening = true;
    return Status::Ok();
  }
  Status Join(Ipv4, std::uint16_t, double) override {
    if (hostSide_) return Status::Error("memory link: only the second of the pair joins");
    if (wire_->joined) return Status::Error("memory link: already joined");
    if (!wire_->listening) {
      // The call itself still returns Ok. As with a network join, the failure arrives as an event
      // on the guest's next Poll.
      wire_->toGuest.push_back({PeerEventKind::JoinFailed, {}, "no host is listening"});
      return Status::Ok();
    }
    wire_->joined = true;
    wire_->toGuest.push_back({PeerEventKind::JoinedHost, {}, {}});
    wire_->toHost.push_back({PeerEventKind::PeerJoined, {}, {}});
    return Status::Ok();
  }
  Status Send(const std::vector<std::uint8_t>& bytes) override {
    if (!wire_->joined) return Status::Error("memory link: no peer to send to");
    if (bytes.size() > kMaxPeerMessageBytes) return Status::Error("memory link: message over the size cap");
    (hostSide_ ? wire_->toGuest : wire_->toHost).push_back({PeerEventKind::Message, bytes, {}});
    return Status::Ok();
  }
  void Close() override {
    // Both sides get their leaving event, the closing one included. Clearing the shared flag first
    // means a second Close, such as the other side's destructor, queues nothing more.
    if (wire_->joined) {
      wire_->joined = false;
      wire_->toHost.push_back({PeerEventKind::PeerLeft, {}, {}});
      wire_->toGuest.push_back({PeerEventKind::LeftHost, {}, {}});
    }
    // A guest that closes leaves the host listening, so it can join again.
    if (hostSide_) wire_->listening = false;
  }
  void Poll(std::vector<PeerEvent>& out, int maxEvents) override {
    auto& box = hostSide_ ? wire_->toHost : wire_->toGuest;
    for (int i = 0; i < maxEvents && !box.empty(); ++i) {
      out.push_back(std::move(box.front()));
      box.pop_front();
    }
  }
  std::uint16_t port() const override { return hostSide_ && wire_->listening ? 1 : 0; }
  bool hosting() const override { return hostSide_ && wire_->listening; }
  bool connected() const override { return wire_->joined; }
  bool joining() const override { return false; }

 private:
  std::shared_ptr<MemoryWire> wire_;
  bool hostSide_;
};

}  // namespace

std::pair<std::unique_ptr<PeerTransport>, std::unique_ptr<PeerTransport>> MakeMemoryPeerPair() {
  auto wire = std::make_shared<MemoryWire>();
  return {std::make_unique<MemoryTransport>(wire, true), std::make_unique<MemoryTransport>(wire, false)};
}

int MoveQueuedEvents(std::vector<PeerEvent>& queued, std::vector<PeerEvent>& out, int maxEvents) {
  // A negative maxEvents counts as 0, since casting it straight to size_t would give a huge limit.
  // With 5 queued and a maximum of 3, the oldest 3 move and 2 stay.
  const auto count =
      static_cast<std::ptrdiff_t>(std::min(queued.size(), static_cast<std::size_t>(maxEvents < 0 ? 0 : maxEvents)));
  std::move(queued.begin(), queued.begin() + count, std::back_inserter(out));
  queued.erase(queued.begin(), queued.begin() + count);
  return static_cast<int>(count);
}

std::string FormatIpv4(Ipv4 a) {
  return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." + std::to_string((a >> 8) & 255) + "." +
         std::to_string(a & 255);
}

bool ParseIpv4(std::string_view text, Ipv4& out) {
  Ipv4 value = 0;
  std::size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t end = part < 3 ? text.find('.', at) : text.size();
    // The last part runs to the end of the text, so "1.2.3.4.5" gives "4.5" here and fails below,
    // where parsing stops at the dot. An empty part fails at once.
    if (end == std::string_view::npos || end - at < 1 || end - at > 3) return false;
    unsigned n = 0;
    auto [p, ec] = std::from_chars(text.data() + at, text.data() + end, n);
    if (ec != std::errc() || p != text.data() + end || n > 255) return false;
    value = (value << 8) | n;
    at = end + 1;
  }
  // Written only on success; a failed parse leaves the caller's value as it was.
  out = value;
  return true;
}

void PeerLinkSystem::SetTransport(std::unique_ptr<PeerTransport> transport) {
  if (transport_) transport_->Close();
  transport_ = std::move(transport);
  made_ = true;
  pending_.clear();
}

PeerTransport* PeerLinkSystem::transport() {
  if (!made_) {
    transport_ = MakeNetworkPeerTransport();
    // Set even when the build gives null, so the factory is not asked again on every call.
    made_ = true;
  }
  return transport_.get();
}

std::vector<PeerEvent> PeerLinkSystem::TakeEvents() {
  std::vector<PeerEvent> out;
  out.swap(pending_);
  return out;
}

bool IsNeighbourAddress(Ipv4 a) {
  // The 12-bit prefix 0xAC1 covers 172.16 to 172.31: 172.31 begins 0xAC1F and matches, 172.32
  // begins 0xAC20 and does not.
  return (a >> 24) == 127 || (a >> 16) == 0xA9FE || (a >> 24) == 10 || (a >> 20) == 0xAC1 || (a >> 16) == 0xC0A8;
}

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void PeerLinkSystem::Service() {
  if (!transport_) return;
  const auto now = [this] { return clock_ ? clock_() : SteadySeconds(); };
  const double start = now();
  // The negative initial value opens the first window. The window is checked once per call, so
  // batches polled in the same call share one count.
  if (windowStart_ < 0.0 || start - windowStart_ >= 1.0) {
    windowStart_ = start;
    windowMessages_ = 0;
  }
  std::vector<PeerEvent> polled;
  do {
    polled.clear();
    transport_->Poll(polled, kMaxEventsPerFrame);
    for (PeerEvent& event : polled) {
      const bool message = event.kind == PeerEventKind::Message;
      // A flood past the cap is read off the wire and dropped, never queued.
      if (message && ++windowMessages_ > kMaxPeerMessagesPerSecond) continue;
      if (observer_) observer_(event);
      // The observer has already seen a message dropped here. At 4 * 32 = 128 pending events
      // messages stop being added, while connection events still go in.
      if (message && pending_.size() >= 4 * kMaxEventsPerFrame) continue;
      pending_.push_back(std::move(event));
    }
    // The transport may have been closed or replaced by an observer.
  } while (transport_ && !polled.empty() && now() - start < kServiceBudgetSeconds);
}

const char* PeerEventName(PeerEventKind kind) {
  switch (kind) {
    case PeerEventKind::PeerJoined: return "PeerJoined";
    case PeerEventKind::JoinedHost: return "JoinedHost";
    case PeerEventKind::LeftHost: return "LeftHost";
    case PeerEventKind::PeerLeft: return "PeerLeft";
    case PeerEventKind::JoinFailed: return "JoinFailed";
    case PeerEventKind::Message: return "Message";
  }
  return "?";
}

}  // namespace platform

/*
 * Turns the raw events of an RtcBridge into peer events and keeps the state of one link at a time.
 * Calls such as Listen, JoinRoom and SendLatest go straight to the bridge, while its answers wait
 * until Poll reads them and Handle applies them, so a link counts as connected only after a Poll.
 * Listen or JoinRoom has to come first: an Open event is dropped while neither is under way. Close
 * queues its own farewell event, which the next Poll delivers.
 */
#include "platform/net/webrtc_peer_transport.h"

#include <cassert>
#include <string_view>
#include <utility>

namespace platform {

namespace {

constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::size_t kSequenceBytes = 4;
constexpr double kMinJoinSeconds = 0.5, kMaxJoinSeconds = 10.0;

class RtcTransport : public PeerTransport {
 public:
  explicit RtcTransport(std::unique_ptr<RtcBridge> bridge) : bridge_(std::move(bridge)) {
    assert(bridge_ && "MakeRtcPeerTransport needs a bridge: pass MakeBrowserRtcBridge() or a test's fake");
  }
  // Goes to the bridge directly, because a farewell event queued by Close() could no longer be
  // polled.
  ~RtcTransport() override { bridge_->Close(); }

  Status Listen(std::uint16_t, Ipv4) override {
    if (busy()) return Status::Error("network: already hosting or joining; close first");
    bridge_->Host();
    // Set before the bridge has answered. A refusal comes later as a Failed event, and Handle then
    // takes this back through EndHosting.
    hosting_ = true;
    return Status::Ok();
  }

  Status Join(Ipv4, std::uint16_t, double) override {
    return Status::Error("network: the browser's link joins a room by its code, not an address");
  }

  Status JoinRoom(std::string_view typed, double timeoutSeconds) override {
    if (busy()) return Status::Error("network: already hosting or joining; close first");
    std::string code;
    if (!NormalizeRoomCode(typed, code))
      return Status::Error("network: \"" + std::string(typed) + "\" is not a room code");
    // The bridge takes whole milliseconds: 0.1 s is raised to 0.5 and passed as 500, 60 s is
    // lowered to 10 and passed as 10000.
    const double clamped = timeoutSeconds < kMinJoinSeconds
                               ? kMinJoinSeconds
                               : (timeoutSeconds > kMaxJoinSeconds ? kMaxJoinSeconds : timeoutSeconds);
    bridge_->Join(code, static_cast<int>(clamped * 1000));
    joining_ = true;
    return Status::Ok();
  }

  Status Send(const std::vector<std::uint8_t>& bytes) override {
    if (!connected_) return Status::Error("network: no peer to send to");
    if (bytes.size() > kMaxPeerMessageBytes) return Status::Error("network: message over the size cap");
    // connected_ can lag behind the bridge while a Closed event waits to be read, so the bridge's
    // own answer counts too.
    if (!bridge_->Send(bytes, true)) return Status::Error("network: the channel to the peer is not open");
    return Status::Ok();
  }

  Status SendLatest(const std::vector<std::uint8_t>& bytes) override {
    if (!connected_) return Status::Error("network: no peer to send to");
    if (bytes.size() > kMaxPeerMessageBytes) return Status::Error("network: message over the size cap");
    std::vector<std::uint8_t> framed;
    framed.reserve(kSequenceBytes + bytes.size());
    // Raised before use, so the first message carries 1 and passes the receiver's starting value
    // of 0. A failed send still uses up its number, which leaves a harmless gap.
    ++sentSequence_;
    // Highest byte first: number 258 goes out as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8) framed.push_back(static_cast<std::uint8_t>(sentSequence_ >> shift));
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    if (!bridge_->Send(framed, false)) return Status::Error("network: the channel to the peer is not open");
    return Status::Ok();
  }

  void Close() override {
    bridge_->Close();
    // The bridge has just forgotten its unread events, so the farewell is made here, before the
    // flags that choose its kind are cleared. Giving up a join that is still waiting queues
    // nothing.
    if (connected_) queued_.push_back({hosting_ ? PeerEventKind::PeerLeft : PeerEventKind::LeftHost, {}, {}});
    hosting_ = joining_ = connected_ = false;
    code_.clear();
  }

  void Poll(std::vector<PeerEvent>& out, int maxEvents) override {
    // Queued events go first, so the end of an old link is reported before anything from a new
    // one.
    int taken = MoveQueuedEvents(queued_, out, maxEvents);
    // Events dropped here count too, a few polls' worth at most, so a
    // flood of junk cannot hold up a frame either.
    RtcBridge::Event event;
    // With maxEvents 8, at most 32 bridge events are read. Both limits are tested before Next, so
    // no event is taken from the bridge and then lost.
    for (int read = 0; taken < maxEvents && read < 4 * maxEvents && bridge_->Next(event); ++read)
      if (Handle(event, out)) ++taken;
  }

  std::uint16_t port() const override { return 0; }
  bool hosting() const override { return hosting_; }
  bool connected() const override { return connected_; }
  bool joining() const override { return joining_; }
  bool meetsByRoomCode() const override { return true; }
  std::string roomCode() const override { return hosting_ ? code_ : std::string(); }

 private:
  bool busy() const { return hosting_ || joining_ || connected_; }

  // Turns one bridge event into at most one peer event; true when it did.
  bool Handle(RtcBridge::Event& event, std::vector<PeerEvent>& out) {
    using Kind = RtcBridge::EventKind;
    switch (event.kind) {
      case Kind::Room:
        // The first valid code stays. Text that is no code leaves code_ empty, as
        // NormalizeRoomCode writes only on success.
        if (hosting_ && code_.empty()) NormalizeRoomCode(event.text, code_);
        return false;
      case Kind::Open:
        if (connected_ || !(hosting_ || joining_)) return false;
        connected_ = true;
        joining_ = false;
        // Each guest counts from 1 again, so numbers kept from the previous guest would make the
        // new one's moves look old.
        receivedSequence_ = sentSequence_ = 0;
        out.push_back({hosting_ ? PeerEventKind::PeerJoined : PeerEventKind::JoinedHost, {}, {}});
        return true;
      case Kind::Reliable:
        if (!connected_ || event.bytes.size() > kMaxPeerMessageBytes) return false;
        out.push_back({PeerEventKind::Message, std::move(event.bytes), {}});
        return true;
      case Kind::Latest: return HandleLatest(event.bytes, out);
      case Kind::Closed:
        if (!connected_) return false;
        connected_ = false;
        out.push_back({hosting_ ? PeerEventKind::PeerLeft : PeerEventKind::LeftHost, {}, {}});
        // A host keeps its room for the next guest; a guest leaves, and may then call JoinRoom
        // again.
        if (!hosting_) bridge_->Close();
        return true;
      case Kind::Failed:
        if (joining_) {
          joining_ = false;
          bridge_->Close();
          // A full room is the host's answer that it has a guest; anything else
          // means no room answered at that code.
          const PeerRefusal refusal =
              event.text == RtcBridge::kRoomFullText ? PeerRefusal::Busy : PeerRefusal::Unreachable;
          out.push_back({PeerEventKind::JoinFailed,
                         {},
                         event.text.empty() ? "the room could not be reached" : event.text,
                         refusal});
          return true;
        }
        // The host gets no event for this; it shows as hosting() turning false. With a guest
        // connected the failure is ignored.
        if (hosting_ && !connected_) EndHosting();  // the meeting point refused or is gone
        return false;
      case Kind::RoomEnded:
        if (!hosting_) return false;
        if (connected_) {
          connected_ = false;
          out.push_back({PeerEventKind::PeerLeft, {}, {}});
          EndHosting();
          return true;
        }
        EndHosting();
        return false;
    }
    return false;
  }

  bool HandleLatest(const std::vector<std::uint8_t>& bytes, std::vector<PeerEvent>& out) {
    // Exactly four bytes is valid and delivers an empty message.
    if (!connected_ || bytes.size() < kSequenceBytes || bytes.size() > kSequenceBytes + kMaxPeerMessageBytes)
      return false;
    std::uint32_t sequence = 0;
    for (std::size_t i = 0; i < kSequenceBytes; ++i) sequence = (sequence << 8) | bytes[i];
    // Newer by serial-number arithmetic, so the count may wrap.
    if (static_cast<std::int32_t>(sequence - receivedSequence_) <= 0) return false;
    // With 4294967295 held, number 2 differs by 3 after wrapping and gets here; a repeat differs
    // by 0 and was dropped above.
    receivedSequence_ = sequence;
    out.push_back({PeerEventKind::Message, std::vector<std::uint8_t>(bytes.begin() + kSequenceBytes, bytes.end()), {}});
    return true;
  }

  // Leaves connected_ alone and queues nothing, so a caller with a guest must report PeerLeft and
  // clear the flag first.
  void EndHosting() {
    bridge_->Close();
    hosting_ = false;
    code_.clear();
  }

  std::unique_ptr<RtcBridge> bridge_;
  // hosting_ and joining_ are never both true. A connected host has hosting_ and connected_ set, a
  // connected guest only connected_.
  bool hosting_ = false, joining_ = false, connected_ = false;
  std::string code_;
  std::uint32_t sentSequence_ = 0, receivedSequence_ = 0;
  std::vector<PeerEvent> queued_;
};

}  // namespace

// Leaves `code` untouched on failure. " ab2cd" becomes "AB2CD", while "AB1CD" fails because the
// alphabet has no 1.
bool NormalizeRoomCode(std::string_view typed, std::string& code) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!typed.empty() && space(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && space(typed.back())) typed.remove_suffix(1);
  if (typed.size() != kRoomCodeLength) return false;
  std::string out;
  for (char c : typed) {
    const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (kCodeAlphabet.find(upper) == std::string_view::npos) return false;
    out.push_back(upper);
  }
  code = std::move(out);
  return true;
}

std::unique_ptr<PeerTransport> MakeRtcPeerTransport(std::unique_ptr<RtcBridge> bridge) {
  return std::make_unique<RtcTransport>(std::move(bridge));
}

}  // namespace platform

#pragma once
// A meeting point and page bridges in memory, for tests of the browser's
// visit link (platform/net/webrtc_peer_transport.h): rooms by code, two
// channels between the pages of a room, delivery on the receiver's next
// read. A test may hold back the latest channel's messages and let them
// arrive in any order, or hand a bridge events of its own.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/webrtc_peer_transport.h"

namespace testing_support {

class FakeRtcBridge;

struct FakeMeetingPoint {
  struct Room {
    FakeRtcBridge* host = nullptr;
    FakeRtcBridge* guest = nullptr;
  };
  std::map<std::string, Room> rooms;
  int opened = 0;
  bool holdLatest = false;                                                 // keep latest-channel messages in `held`
  std::vector<std::pair<FakeRtcBridge*, std::vector<std::uint8_t>>> held;  // (receiver, bytes)
  void Deliver(std::size_t heldIndex);                                     // lets one held message arrive
};

class FakeRtcBridge : public platform::RtcBridge {
 public:
  explicit FakeRtcBridge(std::shared_ptr<FakeMeetingPoint> point) : point_(std::move(point)) {}
  ~FakeRtcBridge() override { Close(); }

  void Host() override {
    static constexpr char kLetters[] = "ABCDEFGHJK";
    code_ = std::string("QRST") + kLetters[point_->opened++ % 10];
    point_->rooms[code_].host = this;
    Push({EventKind::Room, {}, code_});
  }
  void Join(const std::string& code, int timeoutMilliseconds) override {
    lastTimeout = timeoutMilliseconds;
    joinedCode = code;
    auto it = point_->rooms.find(code);
    if (it == point_->rooms.end()) return Push({EventKind::Failed, {}, "no room has that code"});
    if (it->second.guest) return Push({EventKind::Failed, {}, std::string(RtcBridge::kRoomFullText)});
    it->second.guest = this;
    code_ = code;
    Push({EventKind::Open, {}, {}});
    it->second.host->Push({EventKind::Open, {}, {}});
  }
  bool Send(const std::vector<std::uint8_t>& bytes, bool reliable) override {
    FakeRtcBridge* peer = Peer();
    if (!peer) return false;
    if (!reliable && point_->holdLatest) {
      point_->held.emplace_back(peer, bytes);
      return true;
    }
    peer->Push({reliable ? EventKind::Reliable : EventKind::Latest, bytes, {}});
    return true;
  }
  void Close() override {
    inbox_.clear();
    auto it = point_->rooms.find(code_);
    code_.clear();
    if (it == point_->rooms.end()) return;
    FakeMeetingPoint::Room& room = it->second;
    if (room.host == this) {
      if (room.guest) {
        room.guest->Push({EventKind::Closed, {}, {}});
        room.guest->code_.clear();
      }
      point_->rooms.erase(it);
    } else if (room.guest == this) {
      room.guest = nullptr;
      room.host->Push({EventKind::Closed, {}, {}});
    }
  }
  bool Next(Event& out) override {
    if (inbox_.empty()) return false;
    out = std::move(inbox_.front());
    inbox_.pop_front();
    return true;
  }

  // An event as the page would hand it over.
  void Push(Event event) { inbox_.push_back(std::move(event)); }
  std::size_t unread() const { return inbox_.size(); }

  int lastTimeout = 0;
  std::string joinedCode;

 private:
  FakeRtcBridge* Peer() const {
    auto it = point_->rooms.find(code_);
    if (it == point_->rooms.end() || !it->second.guest) return nullptr;
    return it->second.host == this ? it->second.guest : it->second.host;
  }

  std::shared_ptr<FakeMeetingPoint> point_;
  std::string code_;
  std::deque<Event> inbox_;
};

inline void FakeMeetingPoint::Deliver(std::size_t heldIndex) {
  auto& [receiver, bytes] = held.at(heldIndex);
  receiver->Push({platform::RtcBridge::EventKind::Latest, bytes, {}});
}

// A transport over a fresh bridge at `point`, and the bridge (owned by it).
inline std::pair<std::unique_ptr<platform::PeerTransport>, FakeRtcBridge*> MakeFakeRtcTransport(
    const std::shared_ptr<FakeMeetingPoint>& point) {
  auto bridge = std::make_unique<FakeRtcBridge>(point);
  FakeRtcBridge* raw = bridge.get();
  return {platform::MakeRtcPeerTransport(std::move(bridge)), raw};
}

}  // namespace testing_support

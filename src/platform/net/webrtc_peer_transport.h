#pragma once
// The visit's link in a browser: two WebRTC data channels between two pages,
// which meet through the serving computer's signalling endpoint by a short
// room code (scripts/web_serve.py has the protocol).
//
//   reliable  ordered and reliable: Send (looks, walks, everything but moves)
//   latest    unordered, never resent: SendLatest (moves). Each message
//             carries a 4-byte sequence number (big-endian, before the
//             payload); the receiver drops one not newer than the newest it
//             delivered, so a late move never undoes a newer one.
//
// The page's script does the WebRTC and WebSocket work (an RtcBridge); this
// transport is its state: hosting, joining, connected, the events in the
// order the peer link promises, the size caps. Everything the bridge hands
// over is outside data: a message on a link not open, over the cap, or
// without its sequence number is dropped here.
//
// Listen asks the meeting point for a room (its port and address are not
// used: the page's own server is the meeting point); roomCode() is empty
// until the code arrives. Join by address is refused: a guest uses JoinRoom.
// Hosting goes on after a guest leaves (the next may come in) until Close.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/peer_link.h"

namespace platform {

// The page's side of the link, as the transport drives it. All calls return
// at once; what follows arrives as events, read with Next.
class RtcBridge {
 public:
  enum class EventKind {
    Room,       // text: the room's code (host)
    Open,       // both channels are open to the peer
    Reliable,   // bytes from the peer's reliable channel
    Latest,     // bytes from the peer's latest channel
    Closed,     // the peer left, its tab closed or the link broke
    Failed,     // text: why a host's room or a join did not come about (kRoomFullText: a third page)
    RoomEnded,  // the host's room closed (unused for too long, or the meeting point went away)
  };
  // The reason a join fails with when the room has its two pages already
  // (the page's script sends the same words: webrtc_link.js, REFUSALS.full).
  static constexpr std::string_view kRoomFullText = "the room already has a visitor";

  struct Event {
    EventKind kind = EventKind::Closed;
    std::vector<std::uint8_t> bytes;
    std::string text;
  };

  virtual ~RtcBridge() = default;
  // Opens a room at the meeting point: Room, then Open as a guest arrives.
  virtual void Host() = 0;
  // Enters the room `code` (checked by the transport): Open, or Failed by
  // `timeoutMilliseconds`.
  virtual void Join(const std::string& code, int timeoutMilliseconds) = 0;
  // Sends on one channel; false when it is not open.
  virtual bool Send(const std::vector<std::uint8_t>& bytes, bool reliable) = 0;
  // Leaves the room and the peer (which is told at once), forgets every
  // event not yet read. Safe at any time.
  virtual void Close() = 0;
  // The oldest event not yet read; false when there is none.
  virtual bool Next(Event& out) = 0;
};

// A room code as the meeting point gives it out: five of
// "ABCDEFGHJKLMNPQRSTUVWXYZ23456789". NormalizeRoomCode trims spaces and
// raises letters; false for text that cannot be a code.
inline constexpr std::size_t kRoomCodeLength = 5;
bool NormalizeRoomCode(std::string_view typed, std::string& code);

// The transport over `bridge` (not null).
std::unique_ptr<PeerTransport> MakeRtcPeerTransport(std::unique_ptr<RtcBridge> bridge);

// The browser page's bridge (platform/web/webrtc_link.js); null outside the
// browser build.
std::unique_ptr<RtcBridge> MakeBrowserRtcBridge();

}  // namespace platform

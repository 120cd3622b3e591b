#pragma once
// The messages two visiting rooms exchange, in a small binary format of our
// own: a version byte (kPeerMessageVersion), a type byte, then the type's
// fields. Integers are 32-bit little-endian, floats IEEE-754 single
// little-endian, a name is a length byte then that many UTF-8 bytes.
//
// Everything decoded comes from the other device, so DecodePeerMessage
// trusts nothing: a wrong version, an unknown type, a short or overlong
// message (more than platform::kMaxPeerMessageBytes) or a non-finite number
// is an error; what survives is made safe (SanitizeStyle) before use.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/status.h"

namespace visit {

inline constexpr std::uint8_t kPeerMessageVersion = 1;
// The word a visit's join carries: the visit's magic in the high bytes, the
// message version in the low byte. A host drops joins with another word.
inline constexpr std::uint32_t kVisitProtocol = 0xBABC5700u | kPeerMessageVersion;

// The longest name a baby label shows, in characters (code points).
inline constexpr int kMaxBabyNameChars = 6;
// What an empty or unusable name shows.
inline constexpr std::string_view kDefaultBabyName = "Baby";

// A baby's looks: "SetNetworkHostBabyStyle" (host: true) or
// "SetNetworkGuestBabyStyle" (host: false).
struct StyleMessage {
  bool host = true;
  int eyes = 0;          // index into the shop's eye textures
  int hair = 0;          // index into the shop's hair textures
  glm::vec3 skin{1.0f};  // red, green, blue, 0..1
  std::string name;      // UTF-8
};
// The sender's own baby walks to `destination` (world metres).
struct MoveMessage {
  glm::vec3 destination{0.0f};
};
// The sender's own baby enters (true) or leaves its walking state.
struct WalkMessage {
  bool walk = false;
};

using PeerMessage = std::variant<StyleMessage, MoveMessage, WalkMessage>;

std::vector<std::uint8_t> EncodePeerMessage(const PeerMessage& message);

// The message in `bytes`, or an error naming what is wrong with them.
platform::Status DecodePeerMessage(const std::vector<std::uint8_t>& bytes, PeerMessage& out);

// The message's name as the log prints it ("SetNetworkHostBabyStyle", "Move", "SetWalking").
std::string_view PeerMessageName(const PeerMessage& message);

// Makes a received style safe to show: an index outside 0..count-1 reads as
// 0, colour channels clamp to 0..1, the name passes CleanBabyName.
void SanitizeStyle(StyleMessage& style, int eyeCount, int hairCount);

// A name fit for the label: invalid UTF-8, control and format characters
// (direction overrides, zero-width ones) dropped, other spaces read as a
// plain space, leading and trailing spaces trimmed, cut to
// kMaxBabyNameChars characters; nothing left becomes "Baby".
std::string CleanBabyName(std::string_view name);

}  // namespace visit

/*
 * Checks the peer messages' byte format and the cleaning of what a peer sends. Messages are
 * encoded and decoded again, then damaged bytes are fed to the decoder, which must refuse them
 * without touching its output. Decoding does not judge whether values make sense for the room:
 * SanitizeStyle and CleanBabyName do that, and are tested on their own.
 */
#include "visit/peer_messages.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/net/peer_link.h"

namespace visit {
namespace {

// Lets a case spell a message as plain numbers; the cast keeps the low eight bits of each.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

TEST(PeerMessages, EveryTypeSurvivesTheRoundTrip) {
  StyleMessage style{false, 3, 2, {0.25f, 0.5f, 1.0f}, "Lulu"};
  PeerMessage out;
  ASSERT_TRUE(DecodePeerMessage(EncodePeerMessage(style), out).ok());
  // A reference into `out`, so its checks must come before the next decode replaces the message
  // held there.
  const auto& s = std::get<StyleMessage>(out);
  EXPECT_FALSE(s.host);
  EXPECT_EQ(s.eyes, 3);
  EXPECT_EQ(s.hair, 2);
  EXPECT_EQ(s.skin, glm::vec3(0.25f, 0.5f, 1.0f));
  EXPECT_EQ(s.name, "Lulu");
  EXPECT_EQ(PeerMessageName(out), "SetNetworkGuestBabyStyle");

  ASSERT_TRUE(DecodePeerMessage(EncodePeerMessage(MoveMessage{{1.5f, 0.0f, -2.0f}}), out).ok());
  EXPECT_EQ(std::get<MoveMessage>(out).destination, glm::vec3(1.5f, 0.0f, -2.0f));
  ASSERT_TRUE(DecodePeerMessage(EncodePeerMessage(WalkMessage{true}), out).ok());
  EXPECT_TRUE(std::get<WalkMessage>(out).walk);
}

TEST(PeerMessages, BadBytesAreErrorsAndLeaveTheOutputAlone) {
  const std::vector<std::uint8_t> move = EncodePeerMessage(MoveMessage{{1, 2, 3}});
  std::vector<std::uint8_t> nanMove = move;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The version and type bytes come first, so offset 2 is where the destination's x starts; y and
  // z stay valid.
  std::memcpy(&nanMove[2], &nan, 4);
  std::vector<std::uint8_t> longName = EncodePeerMessage(StyleMessage{true, 0, 0, {1, 1, 1}, "ab"});
  // The message ends with the length byte, 'a' and 'b', so the length is third from the end.
  longName[longName.size() - 3] = 200;  // the length byte claims more than follows
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"version only", Bytes({1})},
      {"other version", Bytes({2, 4, 1})},
      {"unknown type", Bytes({1, 99})},
      {"walk flag not 0 or 1", Bytes({1, 4, 2})},
      {"move cut short", std::vector<std::uint8_t>(move.begin(), move.end() - 1)},
      {"bytes past the end", Bytes({1, 4, 1, 0})},
      {"not finite", nanMove},
      {"name longer than the message", longName},
      {"over the size cap", std::vector<std::uint8_t>(platform::kMaxPeerMessageBytes + 1, 1)},
  };
  for (const auto& c : cases) {
    // Starts as a known message: std::get throws if a failed decode changed the type, and the flag
    // shows whether it changed the value.
    PeerMessage out = WalkMessage{true};
    EXPECT_FALSE(DecodePeerMessage(c.bytes, out).ok()) << c.what;
    EXPECT_TRUE(std::get<WalkMessage>(out).walk) << c.what;
  }
}

TEST(PeerMessages, StyleIsMadeSafe) {
  StyleMessage s{true, 7, -1, {2.0f, -1.0f, 0.5f}, ""};
  // Three eye and four hair styles: eyes 7 and hair -1 fall outside and become 0, while skin
  // channels are clamped to 0..1.
  SanitizeStyle(s, 3, 4);
  EXPECT_EQ(s.eyes, 0);
  EXPECT_EQ(s.hair, 0);
  EXPECT_EQ(s.skin, glm::vec3(1.0f, 0.0f, 0.5f));
  EXPECT_EQ(s.name, "Baby");

  StyleMessage inRange{true, 2, 3, {0.1f, 0.2f, 0.3f}, "Mia"};
  // The last valid index of both lists; with the two counts swapped, hair 3 would be out of range
  // and fail.
  SanitizeStyle(inRange, 3, 4);
  EXPECT_EQ(inRange.eyes, 2);
  EXPECT_EQ(inRange.hair, 3);
}

TEST(PeerMessages, NamesAreCleanedToSixCharacters) {
  // Split literals end a hex escape, which would otherwise take in a following 'a', 'b' or 'c' as
  // more digits. The limit counts characters, not bytes: seven of three bytes each are cut from 21
  // bytes to 18.
  const struct {
    std::string in, out;
  } cases[] = {
      {"", "Baby"},
      {"   ", "Baby"},
      {"Lulu", "Lulu"},
      {"Alexandra", "Alexan"},
      {"\xe5\xae\x9d\xe5\xae\x9d\xe5\xae\x9d\xe5\xae\x9d\xe5\xae\x9d\xe5\xae\x9d\xe5\xae\x9d",
       "\xe5\xae\x9d\xe5\xae\x9d\xe5\xae\x9d\xe5\xae\x9d\xe5\xae\x9d\xe5\xae\x9d"},  // seven 宝 → six
      {"Li\nly\t", "Lily"},                                                          // control characters stripped
      {"A\xff\xc0\xafZ", "AZ"},                                                      // stray and overlong bytes dropped
      {"\xed\xa0\x80x", "x"},                                                        // a surrogate is not UTF-8
      {"\xe5\xae", "Baby"},                                                          // a sequence cut short
      {"\xe2\x80\xae"
       "abc",
       "abc"},  // a right-to-left override would show "cba"
      {"a\xe2\x80\x8b\xe2\x80\x8b"
       "b",
       "ab"},                                            // zero-width spaces
      {"\xe2\x80\x8b\xef\xbb\xbf\xe2\x81\xa0", "Baby"},  // nothing visible
      {"\xc2\xa0\xc2\xa0\xe3\x80\x80", "Baby"},          // no-break and ideographic spaces only
      {"  Mia ", "Mia"},                                 // trimmed
      {"\xc2\xa0"
       "Jo\xc2\xa0"
       "Li",
       "Jo Li"},                     // a no-break space inside reads as a space
      {"      Abcdefgh", "Abcdef"},  // leading spaces do not use up the six
  };
  for (const auto& c : cases) EXPECT_EQ(CleanBabyName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace visit

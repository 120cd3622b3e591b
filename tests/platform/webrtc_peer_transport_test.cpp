/*
 * Runs a room-code link between two peers, a host and a guest transport that each sit on a fake
 * bridge, with both bridges sharing one meeting point. A test calls Listen, JoinRoom, Send or
 * Close on one side, then polls: joins, messages and departures come out as events of a poll, so
 * the usual step is to act and then drain both ends. Order matters, since a host has no code until
 * it has been polled and a guest needs that code to join. Other tests push raw events straight
 * into a bridge, to play a page that sends junk, repeats itself or loses its room.
 */
#include "platform/net/webrtc_peer_transport.h"

#include <gtest/gtest.h>

#include "fake_rtc_bridge.h"

namespace platform {
namespace rtc_link_test {  // named: the test program compiles several files as one

using testing_support::FakeMeetingPoint;
using testing_support::FakeRtcBridge;
using testing_support::MakeFakeRtcTransport;
using Kind = RtcBridge::EventKind;
using Bytes = std::vector<std::uint8_t>;

// Keeps the order and drops nothing, so one comparison proves both which events came and that no
// others did.
std::vector<PeerEventKind> Kinds(const std::vector<PeerEvent>& events) {
  std::vector<PeerEventKind> out;
  for (const auto& e : events) out.push_back(e.kind);
  return out;
}

// What a poll hands over, all of it.
std::vector<PeerEvent> Drain(PeerTransport& t) {
  // The limit holds for one call, and 1000 lies far above what a test here leaves waiting when it
  // drains, so a single Poll is enough.
  std::vector<PeerEvent> out;
  t.Poll(out, 1000);
  return out;
}

std::vector<Bytes> Messages(const std::vector<PeerEvent>& events) {
  std::vector<Bytes> out;
  // Joins and departures are skipped, so payloads can be compared without spelling out the events
  // around them.
  for (const auto& e : events)
    if (e.kind == PeerEventKind::Message) out.push_back(e.bytes);
  return out;
}

// A host and a guest page at one meeting point.
class RtcLink : public ::testing::Test {
 protected:
  // Both transports get the same meeting point; that is what lets a code given to one be found by
  // the other.
  RtcLink() {
    std::tie(host, hostBridge) = MakeFakeRtcTransport(point);
    std::tie(guest, guestBridge) = MakeFakeRtcTransport(point);
  }
  // Starts hosting and returns the code. Listen leaves the code empty and the poll fills it in
  // without giving an event, so the Drain has to stand before the last read. Call it only on a
  // host that is not hosting yet, as a second Listen is refused.
  std::string HostRoom() {
    EXPECT_TRUE(host->Listen(0, 0).ok());
    EXPECT_EQ(host->roomCode(), "") << "no code before the meeting point gives one";
    EXPECT_TRUE(Drain(*host).empty());
    return host->roomCode();
  }
  // Returns void because the ASSERT macros leave the function with a plain return; HostRoom
  // returns a string and so has to use EXPECT. Both sides are drained, so a test starts with no
  // join events waiting. A failed ASSERT ends Meet but not the test that called it.
  void Meet() {
    const std::string code = HostRoom();
    ASSERT_TRUE(guest->JoinRoom(code, 10).ok());
    ASSERT_EQ(Kinds(Drain(*guest)), std::vector<PeerEventKind>{PeerEventKind::JoinedHost});
    ASSERT_EQ(Kinds(Drain(*host)), std::vector<PeerEventKind>{PeerEventKind::PeerJoined});
  }

  // Initialised before the constructor body runs, so both transports receive a live object;
  // declared first, it is also released by the fixture after them.
  std::shared_ptr<FakeMeetingPoint> point = std::make_shared<FakeMeetingPoint>();
  std::unique_ptr<PeerTransport> host, guest;
  // Raw pointers the fixture never frees, kept to push events into a bridge and to read what the
  // transport asked of it.
  FakeRtcBridge *hostBridge = nullptr, *guestBridge = nullptr;
};

TEST_F(RtcLink, PagesMeetByCodeAndTalkOnBothChannels) {
  EXPECT_TRUE(host->meetsByRoomCode());
  const std::string code = HostRoom();
  ASSERT_EQ(code.size(), kRoomCodeLength);
  EXPECT_TRUE(host->hosting());
  EXPECT_FALSE(host->Listen(0, 0).ok()) << "hosting already";
  EXPECT_FALSE(guest->Join(0x7F000001, 25000, 10).ok()) << "a room link takes no address";
  std::string lower = "  " + code + " ";
  // tolower is undefined for a negative value other than EOF, which a plain char may hold, hence
  // the cast to unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_TRUE(guest->JoinRoom(lower, 30).ok());
  EXPECT_EQ(guestBridge->joinedCode, code) << "typed loosely, the room's own code";
  // JoinRoom takes seconds and the bridge milliseconds: the 30 asked for would be 30000, and the
  // cap makes it 10000.
  EXPECT_EQ(guestBridge->lastTimeout, 10000) << "a join gives up within 10 s";
  EXPECT_TRUE(guest->joining());
  // A join stays under way until a poll reads its outcome, so this check must come before the
  // guest is drained.
  EXPECT_FALSE(guest->JoinRoom(code, 10).ok()) << "a join is under way";
  EXPECT_EQ(Kinds(Drain(*guest)), std::vector<PeerEventKind>{PeerEventKind::JoinedHost});
  EXPECT_EQ(Kinds(Drain(*host)), std::vector<PeerEventKind>{PeerEventKind::PeerJoined});
  EXPECT_TRUE(guest->connected() && !guest->joining());

  ASSERT_TRUE(guest->Send({1, 2, 3}).ok());
  ASSERT_TRUE(guest->SendLatest({9}).ok());
  // The cap is inclusive and counts the payload alone: a full-size message passes although a
  // sequence number travels with it, and one byte more is refused by both calls.
  ASSERT_TRUE(host->SendLatest(Bytes(kMaxPeerMessageBytes, 7)).ok());
  EXPECT_FALSE(host->Send(Bytes(kMaxPeerMessageBytes + 1)).ok());
  EXPECT_FALSE(host->SendLatest(Bytes(kMaxPeerMessageBytes + 1)).ok());
  EXPECT_EQ(Messages(Drain(*host)), (std::vector<Bytes>{{1, 2, 3}, {9}})) << "the sequence number stays in the link";
  EXPECT_EQ(Messages(Drain(*guest)), std::vector<Bytes>{Bytes(kMaxPeerMessageBytes, 7)});
}

TEST_F(RtcLink, TypedTextThatCannotBeACodeIsRefusedBeforeTheMeetingPoint) {
  // Spaces around a code are forgiven, but not inside it: "QRS A" has five characters and still
  // fails. "QRST0" and "QRSTI" have the right length too and fail on their last character.
  for (const char* typed : {"", "QRST", "QRSTAB", "QRS A", "QRST0", "QRSTI", "QRST\xC3\xA9", "0.123"}) {
    SCOPED_TRACE(typed);
    EXPECT_FALSE(guest->JoinRoom(typed, 10).ok());
    EXPECT_FALSE(guest->joining());
  }
  EXPECT_TRUE(guestBridge->joinedCode.empty());
}

TEST_F(RtcLink, AFailedJoinSaysWhyAndLeavesTheLinkFree) {
  // With a room open, the failure below comes from the wrong code and not from there being no
  // rooms.
  HostRoom();
  ASSERT_TRUE(guest->JoinRoom("ZZZZZ", 10).ok());
  std::vector<PeerEvent> events = Drain(*guest);
  // Fatal on purpose: the next lines read events[0], which does not exist if the list is empty.
  ASSERT_EQ(Kinds(events), std::vector<PeerEventKind>{PeerEventKind::JoinFailed});
  EXPECT_EQ(events[0].detail, "no room has that code");
  EXPECT_EQ(events[0].refusal, PeerRefusal::Unreachable);
  EXPECT_FALSE(guest->joining());
  // A third page is refused; the two in the room go on.
  ASSERT_TRUE(guest->JoinRoom(host->roomCode(), 10).ok());
  // Both join events are cleared here, so the empty Drain of the host further down proves that a
  // refused visitor is not reported to it.
  Drain(*guest);
  Drain(*host);
  auto [third, thirdBridge] = MakeFakeRtcTransport(point);
  ASSERT_TRUE(third->JoinRoom(host->roomCode(), 10).ok());
  events = Drain(*third);
  ASSERT_EQ(Kinds(events), std::vector<PeerEventKind>{PeerEventKind::JoinFailed});
  EXPECT_EQ(events[0].detail, "the room already has a visitor");
  // Both failures arrive as JoinFailed and refusal tells them apart: Unreachable for a code
  // without a room, Busy for a room that is taken.
  EXPECT_EQ(events[0].refusal, PeerRefusal::Busy) << "the guest's hint says the room is full";
  EXPECT_TRUE(Drain(*host).empty());
  EXPECT_TRUE(guest->connected());
}

TEST_F(RtcLink, ALateMoveNeverUndoesANewerOne) {
  Meet();
  // From here on the meeting point holds what SendLatest sends, and Deliver(i) hands over the
  // message at that place in sending order, from 0: index 2 is move 3.
  point->holdLatest = true;
  for (std::uint8_t move = 1; move <= 4; ++move) ASSERT_TRUE(guest->SendLatest({move}).ok());
  // They arrive 3, 1, 4, 2, 4 (a copy): only 3 and 4 are news.
  for (std::size_t i : {2u, 0u, 3u, 1u, 3u}) point->Deliver(i);
  // 3 comes first and is taken, 1 is older, 4 is newer, 2 is older, and the second 4 is no newer
  // than the last one taken.
  EXPECT_EQ(Messages(Drain(*host)), (std::vector<Bytes>{{3}, {4}}));
  // The reliable channel is not filtered: all of it, in order.
  ASSERT_TRUE(guest->Send({5}).ok());
  // The same bytes twice, since a filter that dropped repeats would let only one through.
  ASSERT_TRUE(guest->Send({5}).ok());
  EXPECT_EQ(Messages(Drain(*host)), (std::vector<Bytes>{{5}, {5}}));
}

TEST_F(RtcLink, ThePageHandsOverOutsideData) {
  // Before anyone joined: nothing the page says is a message.
  HostRoom();
  hostBridge->Push({Kind::Reliable, {1}, {}});
  // A Latest event opens with a four-byte sequence number, so this one is well formed and is
  // ignored only because no peer has joined.
  hostBridge->Push({Kind::Latest, {0, 0, 0, 1, 1}, {}});
  hostBridge->Push({Kind::Closed, {}, {}});
  hostBridge->Push({Kind::Room, {}, "WXYZ2"});
  EXPECT_TRUE(Drain(*host).empty());
  EXPECT_NE(host->roomCode(), "WXYZ2") << "the room's code does not change under the host";
  ASSERT_TRUE(guest->JoinRoom(host->roomCode(), 10).ok());
  Drain(*guest);
  hostBridge->Push({Kind::Open, {}, {}});  // a second open is the same peer
  EXPECT_EQ(Kinds(Drain(*host)), std::vector<PeerEventKind>{PeerEventKind::PeerJoined});
  // Over the cap, without a whole sequence number, or an old number: dropped.
  hostBridge->Push({Kind::Reliable, Bytes(kMaxPeerMessageBytes + 1), {}});
  hostBridge->Push({Kind::Latest, {0, 0, 1}, {}});
  // The size check applies to what follows the four-byte number, here one byte over the cap.
  hostBridge->Push({Kind::Latest, Bytes(4 + kMaxPeerMessageBytes + 1), {}});
  // Number 0 counts as old even when it comes first. Number 2 is then taken with payload 8, and
  // its repeat with payload 9 is dropped, which leaves a single {8}.
  hostBridge->Push({Kind::Latest, {0, 0, 0, 0, 8}, {}});
  hostBridge->Push({Kind::Latest, {0, 0, 0, 2, 8}, {}});
  hostBridge->Push({Kind::Latest, {0, 0, 0, 2, 9}, {}});
  hostBridge->Push({Kind::Reliable, Bytes(kMaxPeerMessageBytes, 1), {}});
  EXPECT_EQ(Messages(Drain(*host)), (std::vector<Bytes>{{8}, Bytes(kMaxPeerMessageBytes, 1)}));
  // A flood is read a few frames' worth at a time, junk included.
  for (int i = 0; i < 1000; ++i) hostBridge->Push({Kind::Latest, {0}, {}});
  std::vector<PeerEvent> polled;
  host->Poll(polled, 32);
  EXPECT_TRUE(polled.empty());
  // Junk gives no events, so the limit of 32 events alone would never stop the poll. Raw reads are
  // bounded too, at four per event asked for: 4 * 32 = 128 are read and 872 stay queued.
  EXPECT_EQ(hostBridge->unread(), 1000u - 4 * 32);
}

TEST_F(RtcLink, LeavingTellsTheOtherSideAndTheHostKeepsItsRoom) {
  Meet();
  const std::string code = host->roomCode();
  guest->Close();  // the guest's Leave, or its tab closing
  // The side that closes gets an event as well, so a caller can handle its own leaving and the
  // other side's in one place, the poll.
  EXPECT_EQ(Kinds(Drain(*guest)), std::vector<PeerEventKind>{PeerEventKind::LeftHost});
  EXPECT_EQ(Kinds(Drain(*host)), std::vector<PeerEventKind>{PeerEventKind::PeerLeft});
  EXPECT_TRUE(host->hosting());
  EXPECT_FALSE(host->connected());
  EXPECT_EQ(host->roomCode(), code);
  EXPECT_FALSE(host->Send({1}).ok());
  // The next guest comes in by the same code; its moves count afresh.
  auto [next, nextBridge] = MakeFakeRtcTransport(point);
  ASSERT_TRUE(next->JoinRoom(code, 10).ok());
  EXPECT_EQ(Kinds(Drain(*next)), std::vector<PeerEventKind>{PeerEventKind::JoinedHost});
  EXPECT_EQ(Kinds(Drain(*host)), std::vector<PeerEventKind>{PeerEventKind::PeerJoined});
  ASSERT_TRUE(next->SendLatest({4}).ok());
  EXPECT_EQ(Messages(Drain(*host)), std::vector<Bytes>{{4}});
  // The host leaves: the guest is told, the code is gone.
  host->Close();
  EXPECT_EQ(Kinds(Drain(*host)), std::vector<PeerEventKind>{PeerEventKind::PeerLeft});
  EXPECT_EQ(Kinds(Drain(*next)), std::vector<PeerEventKind>{PeerEventKind::LeftHost});
  EXPECT_FALSE(next->connected());
  EXPECT_FALSE(host->hosting());
  EXPECT_EQ(host->roomCode(), "");
  // The first guest's transport is used again after its own Close. The join starts normally and
  // fails only through an event, as a well-formed code is not known to be stale until the meeting
  // point is asked.
  ASSERT_TRUE(guest->JoinRoom(code, 10).ok());
  EXPECT_EQ(Kinds(Drain(*guest)), std::vector<PeerEventKind>{PeerEventKind::JoinFailed}) << "a stale code";
}

TEST_F(RtcLink, ARoomThatEndsEndsHosting) {
  Meet();
  hostBridge->Push({Kind::RoomEnded, {}, {}});  // the meeting point went away
  // One RoomEnded does all the work of a Close: the host loses its peer, its hosting state and its
  // code, and the guest is told.
  EXPECT_EQ(Kinds(Drain(*host)), std::vector<PeerEventKind>{PeerEventKind::PeerLeft});
  EXPECT_FALSE(host->hosting());
  EXPECT_EQ(host->roomCode(), "");
  EXPECT_EQ(Kinds(Drain(*guest)), std::vector<PeerEventKind>{PeerEventKind::LeftHost});
  // A host whose room never came about is not left hosting either.
  ASSERT_TRUE(host->Listen(0, 0).ok());
  hostBridge->Push({Kind::Failed, {}, "the meeting point cannot be reached"});
  // Only the state after the poll matters here, so its events are thrown away.
  Drain(*host);
  EXPECT_FALSE(host->hosting());
  EXPECT_TRUE(host->Listen(0, 0).ok()) << "free to try again";
}

}  // namespace rtc_link_test
}  // namespace platform

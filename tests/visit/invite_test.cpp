#include "visit/invite.h"

#include "visit/connect.h"

#include <gtest/gtest.h>

#include "care/care_prefs.h"
#include "fake_rtc_bridge.h"
#include "platform/core/engine.h"
#include "platform/media/rendering.h"
#include "visit/peer_messages.h"

namespace visit {
namespace {

using care::CarePrefs;
using platform::PeerLinkSystem;

// A bare room: "Main" with the session, the room's own baby and the two
// visiting babies (hidden), each with four parts and a name label.
void BuildRoom(platform::Engine& e) {
  auto& main = e.CreateObject("Main");
  auto& invite = main.Add<Invite>();
  // The list sizes set the range of the style indices: hair 2 and eyes 1 are the last valid ones,
  // and anything outside falls back to entry 0.
  invite.hairTextures = {"hair_0", "hair_1", "hair_2"};
  invite.eyeTextures = {"eyes_0", "eyes_1"};
  invite.babyMain.push_back(&e.CreateObject("Baby"));
  for (const char* name : {"Baby_Host", "Baby_Guest"}) {
    auto& baby = e.CreateObject(name);
    baby.SetActive(false);
    // Index 5 is the first letter after "Baby_": 'H' for the host's baby, 'G' for the guest's.
    auto& parts = name[5] == 'H' ? invite.partsbabyHost : invite.partsbabyGuest;
    // Parts go by index: the tests read hair from part 0, skin colour from part 1 and eyes from
    // parts 2 and 3.
    for (std::size_t i = 0; i < parts.size(); ++i) {
      auto& part = e.CreateObject(std::string(name) + "_part" + std::to_string(i), &baby);
      part.Add<platform::Renderer>();
      parts[i] = &part;
    }
    auto& label = e.CreateObject(std::string(name) + "_Name", &baby).Add<platform::Text3D>();
    (name[5] == 'H' ? invite.hostBabyName : invite.guestBabyName) = &label;
    (name[5] == 'H' ? invite.babyHost : invite.babyGuest).push_back(&baby);
  }
  auto& code = e.CreateObject("Code").Add<platform::Label>();
  invite.privateAdress.push_back(&code);
  auto& entry = main.Add<Connect>();
  auto& hint = e.CreateObject("Hint");
  hint.Add<NetworkHint>();
  hint.SetActive(false);
  entry.errorHint = &hint;
  entry.errorText = &e.CreateObject("HintText", &hint).Add<platform::Label>();
}

struct Room {
  explicit Room(std::unique_ptr<platform::PeerTransport> link) {
    engine.SetSceneList({{1, "Room", &BuildRoom}});
    // The transport is in place before the scene loads, so the session's first frame already runs
    // with it.
    engine.Use<PeerLinkSystem>().SetTransport(std::move(link));
    engine.LoadSceneNow(1).ExpectOk("the room is in the list");
    engine.RunFrame(0.02f);
  }
  // Looked up anew on each call, as are the objects below: ending a visit reloads the room, and a
  // reference kept from before would belong to the old scene.
  Invite& invite() { return *engine.FindAny("Main")->Get<Invite>(); }
  platform::Renderer& part(const char* baby, int i) {
    return *engine.FindAny(std::string(baby) + "_part" + std::to_string(i))->Get<platform::Renderer>();
  }
  std::string name(const char* baby) {
    return engine.FindAny(std::string(baby) + "_Name")->Get<platform::Text3D>()->text;
  }
  bool shown(const char* object) { return engine.FindAny(object)->activeSelf(); }
  // The hint panel's text while it shows, else "".
  std::string hint() {
    return shown("Hint") ? engine.FindAny("HintText")->Get<platform::Label>()->text : std::string();
  }
  platform::Engine engine;
};

struct Visit {
  Visit() {
    auto [h, g] = platform::MakeMemoryPeerPair();
    // The plain pointers are taken before the ends move into the rooms' engines, and are valid
    // only as long as those engines keep them.
    hostLink = h.get();
    guestLink = g.get();
    host = std::make_unique<Room>(std::move(h));
    guest = std::make_unique<Room>(std::move(g));
    // None of the host's three indices is 0, so a look that fell back to the default cannot pass
    // for the host's.
    host->engine.prefs().SetInt(CarePrefs::PREFS_HAIR, 2);
    host->engine.prefs().SetInt(CarePrefs::PREFS_EYES, 1);
    host->engine.prefs().SetInt(CarePrefs::PREFS_SKIN, 2);
    host->engine.prefs().SetString(CarePrefs::PREFS_NAME, "Hosty");
    guest->engine.prefs().SetInt(CarePrefs::PREFS_SKIN, 7);  // outside the list: reads as 0
    guest->engine.prefs().SetString(CarePrefs::PREFS_NAME, "Guesting");
  }
  // The host runs first in each round, so the guest can answer a host's message in the same round,
  // while the host sees that answer only in the next. Three rounds leave time for the exchange to
  // settle.
  void Frames(int n = 3) {
    for (int i = 0; i < n; ++i) {
      host->engine.RunFrame(0.02f);
      guest->engine.RunFrame(0.02f);
    }
  }
  // Hosting comes first because a room that does not host accepts nobody. The function returns
  // void because ASSERT needs it, and a failed ASSERT leaves only this function, not the test that
  // called it.
  void Connect() {
    ASSERT_TRUE(host->invite().Host().ok());
    ASSERT_TRUE(guest->invite().Join("0.123").ok());
    Frames();
  }
  platform::PeerTransport* hostLink;
  platform::PeerTransport* guestLink;
  std::unique_ptr<Room> host, guest;
};

// A host and a guest room on an in-memory link, not yet joined.
class VisitSession : public ::testing::Test {
 protected:
  // Must stay the first member: the references and the pointer below are initialised from it, in
  // order of declaration.
  Visit v;
  std::unique_ptr<Room>& host = v.host;
  std::unique_ptr<Room>& guest = v.guest;
  platform::PeerTransport* guestLink = v.guestLink;
};

TEST_F(VisitSession, BothRoomsShowBothBabiesInTheirOwnersLooks) {
  v.Connect();
  for (Room* room : {host.get(), guest.get()}) {
    EXPECT_TRUE(room->invite().connectionEstablished);
    EXPECT_FALSE(room->shown("Baby"));
    EXPECT_TRUE(room->shown("Baby_Host"));
    EXPECT_TRUE(room->shown("Baby_Guest"));
    EXPECT_EQ(room->part("Baby_Host", 0).material.mainTexture, "hair_2");
    EXPECT_EQ(room->part("Baby_Host", 1).material.color, CarePrefs::SKINS_COLOR[2]);
    EXPECT_EQ(room->part("Baby_Host", 2).material.mainTexture, "eyes_1");
    EXPECT_EQ(room->part("Baby_Host", 3).material.mainTexture, "eyes_1");
    EXPECT_EQ(room->name("Baby_Host"), "Hosty");
    // The guest stored no hair preference, so its hair is entry 0.
    EXPECT_EQ(room->part("Baby_Guest", 0).material.mainTexture, "hair_0");
    EXPECT_EQ(room->part("Baby_Guest", 1).material.color, glm::vec4(1.0f));  // white, opaque
    // "Guesting" has eight characters and names are cut to six.
    EXPECT_EQ(room->name("Baby_Guest"), "Guesti");
  }
}

TEST_F(VisitSession, AMoveOnOneIsSeenOnTheOther) {
  v.Connect();
  // Sent on the link itself, past the guest's own session, so the test covers only what the host
  // does on receipt.
  ASSERT_TRUE(guestLink->Send(EncodePeerMessage(MoveMessage{{1.0f, 0.0f, 2.0f}})).ok());
  ASSERT_TRUE(guestLink->Send(EncodePeerMessage(WalkMessage{true})).ok());
  v.Frames(1);
  // These rooms hold no walking babies; the session keeps the peer's last word in these two
  // optional fields, which are empty until a message has come.
  ASSERT_TRUE(host->invite().peerDestination.has_value());
  EXPECT_EQ(*host->invite().peerDestination, glm::vec3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(host->invite().peerWalking, std::optional<bool>(true));
}

// Of a burst of moves the baby walks only to the newest, in the frame the
// burst arrives.
TEST_F(VisitSession, ABurstOfMovesLeavesOnlyTheNewest) {
  v.Connect();
  for (int i = 1; i <= 60; ++i)
    ASSERT_TRUE(guestLink->Send(EncodePeerMessage(MoveMessage{{float(i), 0.0f, 0.0f}})).ok());
  v.Frames(1);
  ASSERT_TRUE(host->invite().peerDestination.has_value());
  EXPECT_EQ(*host->invite().peerDestination, glm::vec3(60.0f, 0.0f, 0.0f));
}

// A link whose joins fail as told, for the guest's hints.
class RefusingLink : public platform::PeerTransport {
 public:
  // Refuses on the `silentPolls`+1-th poll after a join.
  explicit RefusingLink(platform::PeerRefusal refusal, int silentPolls = 0)
      : refusal_(refusal), silentPolls_(silentPolls) {}
  platform::Status Listen(std::uint16_t, platform::Ipv4) override { return platform::Status::Error("guest only"); }
  platform::Status Join(platform::Ipv4, std::uint16_t, double) override {
    joining_ = true;
    return platform::Status::Ok();
  }
  platform::Status Send(const std::vector<std::uint8_t>&) override { return platform::Status::Error("no peer"); }
  void Close() override { joining_ = false; }
  void Poll(std::vector<platform::PeerEvent>& out, int) override {
    if (!joining_ || silentPolls_-- > 0) return;
    joining_ = false;
    out.push_back({platform::PeerEventKind::JoinFailed, {}, "refused", refusal_});
  }
  std::uint16_t port() const override { return 0; }
  bool hosting() const override { return false; }
  bool connected() const override { return false; }
  bool joining() const override { return joining_; }

 private:
  platform::PeerRefusal refusal_;
  int silentPolls_;
  bool joining_ = false;
};

// A refused guest never enters visit mode and is told why.
TEST(VisitSessionJoin, ARefusedJoinSaysWhyAndNeverStartsAVisit) {
  const struct {
    platform::PeerRefusal refusal;
    std::string_view hint;
  } cases[] = {
      {platform::PeerRefusal::Busy, kHintRoomFull},
      {platform::PeerRefusal::TimedOut, kHintJoinNoHost},
      {platform::PeerRefusal::Unreachable, kHintJoinNoHost},
  };
  for (const auto& c : cases) {
    Room guest(std::make_unique<RefusingLink>(c.refusal));
    ASSERT_TRUE(guest.invite().Join("127.0.0.1").ok());
    guest.engine.RunFrame(0.02f);
    EXPECT_EQ(guest.hint(), c.hint);
    EXPECT_FALSE(guest.invite().connectionEstablished);
    EXPECT_TRUE(guest.shown("Baby"));
    EXPECT_FALSE(guest.shown("Baby_Host"));
  }
}

// The connecting hint stays up for the whole join, not only its first seconds.
TEST(VisitSessionJoin, TheConnectingHintLastsAsLongAsTheJoin) {
  Room guest(std::make_unique<RefusingLink>(platform::PeerRefusal::TimedOut, 400));
  auto& entry = *guest.engine.FindAny("Main")->Get<Connect>();
  entry.address = "127.0.0.1";
  entry.ConnectToServer();
  for (int i = 0; i < 300; ++i) guest.engine.RunFrame(0.02f);  // 6 s of a join that has not ended
  EXPECT_EQ(guest.hint(), kHintConnecting);
  for (int i = 0; i < 150; ++i) guest.engine.RunFrame(0.02f);
  EXPECT_EQ(guest.hint(), kHintJoinNoHost) << "then the failure's hint";
}

// A peer that joins and never sends its looks still gets a name.
TEST(VisitSessionPeer, APeerThatSendsNoLooksIsCalledBaby) {
  auto [h, g] = platform::MakeMemoryPeerPair();
  Room host(std::move(h));
  ASSERT_TRUE(host.invite().Host().ok());
  ASSERT_TRUE(g->Join(0x7F000001, 0, 1).ok());
  host.engine.RunFrame(0.02f);
  ASSERT_TRUE(host.invite().connectionEstablished);
  EXPECT_EQ(host.name("Baby_Guest"), "Baby");
}

// Hosting lasts while the room is on screen and a guest may still come: it
// ends when the room is left and after ten minutes without a guest, and a
// join then fails with the hint that nobody hosts there.
TEST_F(VisitSession, HostingEndsWhenTheRoomIsLeftOrNobodyComes) {
  const auto code = [&] { return host->engine.FindAny("Code")->Get<platform::Label>()->text; };
  ASSERT_TRUE(host->invite().Host().ok());
  host->engine.LoadSceneNow(1).ExpectOk("the room is in the list");
  host->engine.RunFrame(0.02f);
  EXPECT_FALSE(v.hostLink->hosting()) << "a room that is left stops hosting";
  ASSERT_TRUE(guest->invite().Join("127.0.0.1").ok());
  v.Frames();
  EXPECT_FALSE(guest->invite().connectionEstablished);
  EXPECT_EQ(guest->hint(), kHintJoinNoHost);

  ASSERT_TRUE(host->invite().Host().ok());
  host->engine.RunFrame(Invite::kHostWaitSeconds - 1.0f);
  EXPECT_TRUE(v.hostLink->hosting());
  EXPECT_FALSE(code().empty());
  host->engine.RunFrame(2.0f);
  EXPECT_FALSE(v.hostLink->hosting()) << "ten minutes without a guest";
  EXPECT_EQ(code(), "");
  EXPECT_EQ(host->hint(), kHintHostEnded);
}

TEST_F(VisitSession, APeerCannotRestyleOurBabyOrCrashUsWithJunk) {
  v.Connect();
  // The first field says whose baby is styled. A guest that sends true names the host's baby, and
  // the host ignores the message.
  ASSERT_TRUE(guestLink->Send(EncodePeerMessage(StyleMessage{true, 1, 1, {0, 0, 0}, "Evil"})).ok());
  ASSERT_TRUE(guestLink->Send({1, 99, 0, 0}).ok());
  ASSERT_TRUE(guestLink->Send({}).ok());
  // Well formed but out of range: eyes 1000 and hair -5 become 0, the skin is clamped to (1, 1,
  // 0), and a name of one control character is left empty and becomes "Baby".
  StyleMessage wild{false, 1000, -5, {9, 9, -9}, "\x01"};
  ASSERT_TRUE(guestLink->Send(EncodePeerMessage(wild)).ok());
  v.Frames(1);
  EXPECT_EQ(host->name("Baby_Host"), "Hosty");
  EXPECT_EQ(host->part("Baby_Host", 1).material.color, CarePrefs::SKINS_COLOR[2]);
  EXPECT_EQ(host->part("Baby_Guest", 0).material.mainTexture, "hair_0");
  EXPECT_EQ(host->part("Baby_Guest", 2).material.mainTexture, "eyes_0");
  EXPECT_EQ(host->part("Baby_Guest", 1).material.color, glm::vec4(1, 1, 0, 1));
  EXPECT_EQ(host->name("Baby_Guest"), "Baby");
  // Messages that cannot be read are dropped one by one; they do not end the visit.
  EXPECT_TRUE(host->invite().connectionEstablished);
}

// Either side leaving ends the visit on both: the side that was left stores
// the notice, the side that left does not.
TEST(VisitSessionEnd, LeavingEndsTheVisitOnBothWithTheNoticeOnTheOtherSide) {
  for (bool hostLeaves : {true, false}) {
    SCOPED_TRACE(hostLeaves ? "host leaves" : "guest leaves");
    Visit fresh;
    fresh.Connect();
    Room& leaver = hostLeaves ? *fresh.host : *fresh.guest;
    Room& left = hostLeaves ? *fresh.guest : *fresh.host;
    leaver.invite().SetPlayersOffline();
    fresh.Frames();
    for (Room* room : {&leaver, &left}) {
      EXPECT_FALSE(room->invite().connectionEstablished);
      EXPECT_TRUE(room->shown("Baby"));  // the reloaded room, single-player
      EXPECT_FALSE(room->shown("Baby_Host"));
    }
    // The reloaded room shows the notice on the side that was left, once.
    EXPECT_EQ(left.hint(), kHintDisconnected);
    EXPECT_EQ(leaver.hint(), "");
    // Already back to 0, because the reloaded room cleared the flag when it showed the notice.
    EXPECT_EQ(left.engine.prefs().GetInt(CarePrefs::PREFS_PLAYER_DISCONNECTED), 0);
  }
}

TEST_F(VisitSession, EventTable) {
  // A disconnect without a connection changes nothing.
  host->invite().OnPlayerDisconnected();
  guest->invite().OnDisconnectedFromServer();
  v.Frames(1);
  EXPECT_EQ(host->engine.prefs().GetInt(CarePrefs::PREFS_PLAYER_DISCONNECTED), 0);
  EXPECT_TRUE(host->shown("Baby"));

  // A room that does not host accepts nobody: the join fails with a hint.
  auto& entry = *guest->engine.FindAny("Main")->Get<Connect>();
  entry.address = "127.0.0.1";
  entry.ConnectToServer();
  EXPECT_EQ(guest->hint(), kHintConnecting);
  v.Frames();
  EXPECT_FALSE(guest->invite().connectionEstablished);
  EXPECT_FALSE(host->invite().connectionEstablished);
  EXPECT_EQ(guest->hint(), kHintJoinNoHost);
  entry.address = "hello";
  entry.ConnectToServer();
  EXPECT_EQ(guest->hint(), kHintBadAddress);

  // Text that names no address is refused before any join.
  EXPECT_FALSE(guest->invite().Join("hello").ok());
  EXPECT_FALSE(guest->invite().Join("ex. 0.123").ok());

  // Hosting shows the code.
  ASSERT_TRUE(host->invite().Host().ok());
  EXPECT_FALSE(host->engine.FindAny("Code")->Get<platform::Label>()->text.empty());
}

// ---- On a link that meets by room code (the browser's) ----

TEST(VisitByRoomCode, TheHostShowsTheRoomsCodeAndTheGuestJoinsByIt) {
  auto point = std::make_shared<testing_support::FakeMeetingPoint>();
  auto [hostLink, hostBridge] = testing_support::MakeFakeRtcTransport(point);
  auto [guestLink, guestBridge] = testing_support::MakeFakeRtcTransport(point);
  Room host(std::move(hostLink)), guest(std::move(guestLink));
  host.engine.prefs().SetString(CarePrefs::PREFS_NAME, "Hosty");
  guest.engine.prefs().SetString(CarePrefs::PREFS_NAME, "Gus");
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      host.engine.RunFrame(0.02f);
      guest.engine.RunFrame(0.02f);
    }
  };
  platform::Label& code = *host.engine.FindAny("Code")->Get<platform::Label>();
  code.text = "before";
  ASSERT_TRUE(host.invite().Host().ok());
  frames(1);
  ASSERT_EQ(code.text.size(), platform::kRoomCodeLength) << "the room's code, once it came: " << code.text;
  EXPECT_FALSE(guest.invite().Join("0.123").ok()) << "an address code names no room";
  std::string typed = code.text;
  typed[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(typed[0])));
  ASSERT_TRUE(guest.invite().Join(typed).ok());
  frames(3);
  ASSERT_TRUE(host.invite().connectionEstablished && guest.invite().connectionEstablished);
  EXPECT_EQ(host.name("Baby_Guest"), "Gus");
  EXPECT_EQ(guest.name("Baby_Host"), "Hosty");
  // A move goes on the newest-only channel: held there, the host sees none.
  point->holdLatest = true;
  guest.invite().SteerOwnBaby({1.0f, 0.0f, 2.0f});
  guest.invite().SteerOwnBaby({3.0f, 0.0f, 1.0f});
  frames(1);
  EXPECT_FALSE(host.invite().peerDestination.has_value());
  point->Deliver(1);
  point->Deliver(0);  // the older arrives late and is dropped
  frames(1);
  EXPECT_EQ(host.invite().peerDestination, std::optional<glm::vec3>(glm::vec3(3.0f, 0.0f, 1.0f)));
  // The guest leaves by its button: the host hears it and, its room
  // reloaded, still shows the same code for the next guest.
  const std::string shown = code.text;
  guest.invite().SetPlayersOffline();
  frames(3);
  EXPECT_FALSE(host.invite().connectionEstablished);
  EXPECT_EQ(host.hint(), kHintDisconnected);
  EXPECT_EQ(host.engine.FindAny("Code")->Get<platform::Label>()->text, shown);
  // The room ends under the host (unused too long): the code goes, and the
  // host is told it hosts no more.
  hostBridge->Push({platform::RtcBridge::EventKind::RoomEnded, {}, {}});
  frames(1);
  EXPECT_EQ(host.engine.FindAny("Code")->Get<platform::Label>()->text, "");
  EXPECT_EQ(host.hint(), kHintHostFailed);
  EXPECT_FALSE(host.engine.Use<PeerLinkSystem>().transport()->hosting());
}

}  // namespace
}  // namespace visit

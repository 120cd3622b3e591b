// A visit between two whole rooms on an in-memory link: each device's own
// visit camera, touches on the visiting babies and the floor, the walking
// state seen on the peer, and leaving by the disconnect form.
#include <algorithm>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "app/game_scenes.h"
#include "care/care_prefs.h"
#include "care/main.h"
#include "care/progress.h"
#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/net/peer_link.h"
#include "platform/scene/scene_json.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "room/baby/circle_point.h"
#include "room/baby/main_baby.h"
#include "room/forms/forms.h"
#include "room/main_prefs.h"
#include "room_fixture.h"
#include "visit/baby_movement.h"
#include "visit/connect.h"
#include "visit/invite.h"
#include "visit/network_button.h"
#include "visit/visit_address.h"

namespace room {
namespace {

using platform::Engine;
using platform::SceneObject;

using testing::kDt;

// Builds one device: an engine with its own end of the link, a fixed clock and its own seed, with
// the room loaded and its opening forms closed. The tests run two such engines in step, act on one
// and read the result on both. The transport is set before the scene loads, so the room starts
// with its link in place.
std::unique_ptr<Engine> Room(std::unique_ptr<platform::PeerTransport> link, std::uint64_t seed) {
  platform::EngineSetup setup;
  setup.clock = std::make_unique<platform::ManualClock>(testing::At(2024, 3, 1, 10, 30));
  setup.seed = seed;
  auto engine = std::make_unique<Engine>(std::move(setup));
  engine->Use<platform::PeerLinkSystem>().SetTransport(std::move(link));
  engine->SetSceneList(app::GameScenes());
  engine->LoadSceneNow(app::kRoomScene).ExpectOk("the room is in the game's scene list");
  engine->RunFrame(kDt);
  // This comes after the first frame, so that a form opened during the load or that frame is
  // closed too and takes no touches from the tests.
  engine->FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<Forms>()->HideForms();  // the day's reward
  return engine;
}

// Each test starts with the visit already established and the sound events drained. The helpers
// turn a place or an object into a press on one device and step both devices together.
class VisitRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    auto [h, g] = platform::MakeMemoryPeerPair();
    // Different seeds keep the two rooms from drawing the same random numbers.
    host = Room(std::move(h), 7);
    guest = Room(std::move(g), 8);
    // The host opens first, so that the guest has something to join; the frames after it carry the
    // greeting across, and both sides must report the connection.
    ASSERT_TRUE(invite(*host).Host().ok());
    ASSERT_TRUE(invite(*guest).Join("127.0.0.1").ok());
    Frames(3);
    ASSERT_TRUE(invite(*host).connectionEstablished);
    ASSERT_TRUE(invite(*guest).connectionEstablished);
    // Drops the sounds of loading and joining, so Voices later reports only what a test caused.
    for (Engine* e : {host.get(), guest.get()}) e->Use<platform::Audio>().TakeEvents();
  }
  // FindAny also finds inactive objects, which matters because a visit switches some of them off.
  // The result is dereferenced unchecked, so a missing object crashes the test instead of failing
  // it.
  static visit::Invite& invite(Engine& e) { return *e.FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<visit::Invite>(); }
  static visit::BabyMovement& baby(Engine& e, std::string_view name) {
    return *e.FindAny(name)->Get<visit::BabyMovement>();
  }
  // The host runs first in each round. What the guest sends in its frame can therefore reach the
  // host in the next round at the earliest, and tests step one more frame before they look at the
  // peer.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      host->RunFrame(kDt);
      guest->RunFrame(kDt);
    }
  }
  // Presses where `e`'s main camera shows `world` for one frame, then lets go.
  void TapWorld(Engine& e, glm::vec3 world) {
    platform::Camera* camera = platform::Camera::Main(e);
    ASSERT_NE(camera, nullptr);
    // The point goes through the camera that is active now, so the same call works with the room's
    // own view and with a visit camera.
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    e.input().FeedPointerDown({screen.x, screen.y});
    Frames(1);
    e.input().FeedPointerUp();
    Frames(1);
  }
  void Tap(Engine& e, std::string_view object) { TapWorld(e, e.Find(object)->transform().position()); }
  // Presses an object where the screen shows it (an overlay control too), as a touch does.
  void TapShown(Engine& e, std::string_view object) {
    std::string error;
    // On failure the result is empty and the reason is in error, which the assertion prints.
    const auto pixel = platform::ScreenPointOf(e, *e.FindAny(object), object, error);
    ASSERT_TRUE(pixel) << error;
    e.input().FeedPointerDown(*pixel);
    Frames(1);
    e.input().FeedPointerUp();
    Frames(1);
  }
  // The baby voices that started playing since the last call, by object name.
  static std::vector<std::string> Voices(Engine& e) {
    // TakeEvents empties the queue, so a sound is reported by one call only, and events that are
    // no baby voice are dropped with it. The rfind at position 0 tests for a prefix.
    std::vector<std::string> out;
    for (const platform::AudioEvent& event : e.Use<platform::Audio>().TakeEvents())
      if (event.kind == platform::AudioEvent::Kind::Play && event.clip.name.rfind("baby_laugh_", 0) == 0)
        out.push_back(event.objectName);
    return out;
  }
  static CirclePoint& marker(Engine& e) { return *e.FindAny("Circle_Point")->Get<CirclePoint>(); }

  std::unique_ptr<Engine> host, guest;
};

TEST_F(VisitRoom, EachDeviceSeesTheRoomThroughItsOwnBabysCamera) {
  Frames(2);
  // Each row names a device, the camera it must look through and the peer's camera, which must be
  // off there.
  for (auto [e, own, peer] : {std::tuple{host.get(), "Baby_Host_Camera", "Baby_Guest_Camera"},
                              std::tuple{guest.get(), "Baby_Guest_Camera", "Baby_Host_Camera"}}) {
    platform::Camera* main = platform::Camera::Main(*e);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->object().name(), own);
    EXPECT_FALSE(e->FindAny(peer)->activeSelf());
    EXPECT_FALSE(e->FindAny(MainPrefs::GAMEOBJECT_MAIN_CAMERA)->activeSelf());
    // Both names turn to the camera that shows them.
    for (const char* label : {"Baby_Host_Label", "Baby_Guest_Label"}) {
      const platform::Transform& t = e->FindAny(label)->transform();
      // The dot product of two unit vectors is the cosine of the angle between them, so above
      // 0.999 means the label faces the camera to within about 2.6 degrees.
      const glm::vec3 toCamera = glm::normalize(main->transform().position() - t.position());
      EXPECT_GT(glm::dot(t.forward(), toCamera), 0.999f) << label;
    }
  }
}

TEST_F(VisitRoom, ATouchOnAVisitingBabyIsThatBabysAlone) {
  // The host touches its own baby: one voice, the marker, and a walk seen on the guest.
  Tap(*host, "Baby_Host_Touch");
  // Comparing the whole list also proves that one touch starts no second voice.
  EXPECT_EQ(Voices(*host), std::vector<std::string>{"Baby_Host"});
  EXPECT_TRUE(marker(*host).showPoint);
  EXPECT_TRUE(baby(*host, "Baby_Host").isWalking);
  EXPECT_FALSE(baby(*host, "Baby_Guest").isWalking);
  Frames(1);
  EXPECT_TRUE(baby(*guest, "Baby_Host").isWalking);
  // Compared with a filled optional, so a peer that has not reported its walking yet fails as
  // well.
  EXPECT_EQ(invite(*guest).peerWalking, std::optional<bool>(true));

  // A second touch while the voice plays starts no other sound.
  Tap(*host, "Baby_Host_Touch");
  EXPECT_EQ(Voices(*host), std::vector<std::string>{});

  // The host touches the guest's baby: its voice only, no walk for either.
  Tap(*host, "Baby_Guest_Touch");
  EXPECT_EQ(Voices(*host), std::vector<std::string>{"Baby_Guest"});
  // Only the device that owns a baby may start its walk; the host merely hears the guest's baby.
  EXPECT_FALSE(baby(*host, "Baby_Guest").isWalking);
  Frames(1);
  EXPECT_FALSE(baby(*guest, "Baby_Guest").isWalking);
  // The voice is local to the device that was touched and is not sent across.
  EXPECT_EQ(Voices(*guest), std::vector<std::string>{});
}

TEST_F(VisitRoom, ATouchOnTheFloorSteersTheOwnBabyOnBothWithOneMarker) {
  // A spot beside the baby at its own height, 0.8 along x and 0.5 back along z.
  const glm::vec3 point = baby(*guest, "Baby_Guest").transform().position() + glm::vec3(0.8f, 0.0f, -0.5f);
  TapWorld(*guest, point);
  EXPECT_TRUE(marker(*guest).showPoint);
  // The point travels to a pixel and back to the floor, so a small error is allowed.
  EXPECT_NEAR(marker(*guest).transform().position().x, point.x, 0.05f);
  EXPECT_EQ(Voices(*guest), std::vector<std::string>{});
  const glm::vec3 here = baby(*guest, "Baby_Guest").agent->destination();
  EXPECT_NEAR(glm::distance(here, point), 0.0f, 0.05f);
  Frames(1);
  // Compared with the guest's real destination, not with the tapped point. The destination is what
  // both devices must share, so the tolerance is far tighter than for the touch.
  EXPECT_NEAR(glm::distance(baby(*host, "Baby_Guest").agent->destination(), here), 0.0f, 1e-4f);
  EXPECT_FALSE(baby(*host, "Baby_Host").agent->hasPath());

  // Crawling plays "Movement"; with the walk it takes the walking clips.
  Frames(20);
  for (Engine* e : {host.get(), guest.get()}) EXPECT_EQ(baby(*e, "Baby_Guest").myAnimation->currentClip(), "Movement");

  // A touch on furniture marked "NonWalkable" neither marks nor steers.
  marker(*guest).showPoint = false;
  TapWorld(*guest, guest->Find("Bed_Frame")->transform().position());
  EXPECT_FALSE(marker(*guest).showPoint);
  // The old destination still stands: the touch was ignored, not turned into a stop.
  EXPECT_NEAR(glm::distance(baby(*guest, "Baby_Guest").agent->destination(), here), 0.0f, 1e-4f);
}

TEST_F(VisitRoom, TheOwnersWalkEndsAfterStandingStillAndThePeersCopyFollows) {
  Tap(*guest, "Baby_Guest_Touch");
  ASSERT_TRUE(baby(*guest, "Baby_Guest").isWalking);
  Frames(2 * 60);  // 2 s standing still: still walking on both
  EXPECT_TRUE(baby(*guest, "Baby_Guest").isWalking);
  EXPECT_TRUE(baby(*host, "Baby_Guest").isWalking);
  // The peer's copy takes the walking speed, 0.2 against 0.5 when crawling, so both devices move
  // the baby at the same pace.
  EXPECT_FLOAT_EQ(baby(*host, "Baby_Guest").agent->speed, 0.2f);
  // With the two seconds before, this makes about 2.7 s of standing still, so the limit lies
  // between the two checks.
  Frames(40);
  for (Engine* e : {host.get(), guest.get()}) {
    const visit::BabyMovement& b = baby(*e, "Baby_Guest");
    EXPECT_FALSE(b.isWalking);
    // The timer is back at zero on both devices, so the next walk counts its standing time from
    // the start.
    EXPECT_FLOAT_EQ(b.walkTimer, 0.0f);
    EXPECT_FLOAT_EQ(b.agent->speed, 0.5f);
    EXPECT_EQ(b.shadow->transform().localScale(), b.shadowDownWalkScale);
  }
}

TEST_F(VisitRoom, LeavingByTheDisconnectFormTellsThePeer) {
  const char* form = "Visit_Disconnect_Form";
  SceneObject& leave = *guest->FindAny(visit::kButtonDisconnect);
  EXPECT_NE(leave.Get<platform::UiRect>(), nullptr) << "Leave is on the overlay, where no wall can hide it";
  EXPECT_TRUE(leave.activeInHierarchy());
  TapShown(*guest, visit::kButtonDisconnect);
  // The press lands on the overlay with the room behind it, so it must not also pass through as a
  // touch that marks the floor and steers the baby.
  EXPECT_FALSE(marker(*guest).showPoint) << "a button press is no touch on the floor";
  EXPECT_FALSE(baby(*guest, "Baby_Guest").agent->hasPath());
  // Gives the form a second to open before its state and the place of its buttons are used.
  Frames(60);
  ASSERT_TRUE(guest->FindAny(form)->activeInHierarchy());
  TapShown(*guest, visit::kButtonDisconnectCancel);
  Frames(60);
  EXPECT_FALSE(guest->FindAny(form)->activeInHierarchy());
  // The back key opens the form too.
  guest->input().FeedKeyDown(platform::Key::Back);
  Frames(1);
  // The key goes down and up in separate frames, so each change is seen by a frame of its own.
  guest->input().FeedKeyUp(platform::Key::Back);
  Frames(1);
  ASSERT_TRUE(guest->FindAny(form)->activeInHierarchy());

  TapShown(*guest, visit::kButtonDisconnectOk);
  Frames(75);  // an overlay tile grows back from nothing to its full size in a second
  // Only the guest left, yet both sides must end the visit and reload their room.
  for (Engine* e : {host.get(), guest.get()}) {
    EXPECT_FALSE(invite(*e).connectionEstablished);
    EXPECT_TRUE(e->Find(MainPrefs::GAMEOBJECT_BABY)) << "the reloaded room shows its own baby";
  }
  // Gives an empty string while the panel is off, so leftover text in a hidden hint does not count
  // as a message.
  auto hint = [](Engine& e) {
    SceneObject* panel = e.FindAny("Network_Hint");
    return panel->activeSelf() ? e.FindAny("Network_Hint_Text")->Get<platform::Label>()->text : std::string();
  };
  // The host is told because it did not ask for the end; the guest chose to leave and gets no
  // hint.
  EXPECT_EQ(hint(*host), platform::Say(*host, visit::kHintDisconnected));
  EXPECT_EQ(hint(*guest), "");
}

// Care done before a visit, and care under way when a guest joins, outlive
// the visit on both devices: the bottle stays spent and the bar stays full.
TEST(VisitCare, FeedingBeforeOrDuringAVisitIsKeptAfterIt) {
  // Both orders must give the same result, so one body runs twice with only the wait before the
  // visit changed.
  for (bool joinMidFeed : {false, true}) {
    SCOPED_TRACE(joinMidFeed ? "the guest joins during the feeding" : "the feeding ends before the visit");
    auto [h, g] = platform::MakeMemoryPeerPair();
    std::unique_ptr<Engine> rooms[] = {Room(std::move(h), 7), Room(std::move(g), 8)};
    const auto frames = [&](int n) {
      for (int i = 0; i < n; ++i)
        for (auto& e : rooms) e->RunFrame(kDt);
    };
    const auto invite = [](Engine& e) -> visit::Invite& {
      return *e.FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<visit::Invite>();
    };
    // These helpers look the objects up on each call, because leaving reloads the room and a
    // pointer kept from before would then be stale.
    const auto stats = [](Engine& e) { return e.FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<care::Main>(); };
    const auto baby = [](Engine& e) { return e.FindAny(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>(); };
    const auto milkBar = [&](Engine& e) { return baby(e)->progress[MainPrefs::PROGRESS_MILK]->progress; };
    int bottles[2];
    for (int i = 0; i < 2; ++i) {
      stats(*rooms[i])->milk = 3;
      baby(*rooms[i])->progress[MainPrefs::PROGRESS_MILK]->progress = 10.0f;
      baby(*rooms[i])->StartMilking();
      ASSERT_TRUE(baby(*rooms[i])->isMilking);
      // The bottle is spent when the feeding starts, 3 to 2, not when it ends. Ending the feeding
      // early must therefore neither return it nor take a second one.
      bottles[i] = stats(*rooms[i])->milk;
      EXPECT_EQ(bottles[i], 2);
    }
    // Five frames leave the feeding under way, while eight seconds let it finish; the next line
    // confirms which of the two happened.
    frames(joinMidFeed ? 5 : 60 * 8);
    for (auto& e : rooms) EXPECT_EQ(baby(*e)->isMilking, joinMidFeed);
    ASSERT_TRUE(invite(*rooms[0]).Host().ok());
    ASSERT_TRUE(invite(*rooms[1]).Join("127.0.0.1").ok());
    frames(3);
    for (auto& e : rooms) {
      ASSERT_TRUE(invite(*e).connectionEstablished);
      EXPECT_FALSE(baby(*e)->isMilking) << "the feeding ended as the visit began";
      // The bar began at 10 and a feeding cut off after a few frames could not have filled it, so
      // above 99 shows that joining credits the whole feeding.
      EXPECT_GT(milkBar(*e), 99.0f);
      EXPECT_FALSE(e->FindAny(MainPrefs::GAMEOBJECT_MILKING_CAMERA)->activeSelf()) << "no drinking view in a visit";
    }
    frames(30);
    // Called on the guest alone; the host has to learn of it over the link within the next frames.
    invite(*rooms[1]).SetPlayersOffline();
    frames(5);
    for (int i = 0; i < 2; ++i) {
      Engine& e = *rooms[i];
      ASSERT_FALSE(invite(e).connectionEstablished);
      // Still 2 after the reload, so the count was saved and not just held by the objects of the
      // old room.
      EXPECT_EQ(stats(e)->milk, 2) << "the reloaded room keeps the bottle spent";
      EXPECT_GT(milkBar(e), 99.0f) << "and the bar filled";
    }
  }
}

// A diaper change under way when a guest joins ends as done too: the diaper
// spent and its bar full, kept after the visit.
TEST(VisitCare, AChangeUnderWayWhenAGuestJoinsEndsAsDone) {
  auto [h, g] = platform::MakeMemoryPeerPair();
  // Both devices need a room for the visit, but only the host has care under way.
  std::unique_ptr<Engine> host = Room(std::move(h), 7), guest = Room(std::move(g), 8);
  const auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) host->RunFrame(kDt), guest->RunFrame(kDt);
  };
  auto* stats = host->FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<care::Main>();
  auto* baby = host->FindAny(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>();
  stats->diaper = 3;
  baby->progress[MainPrefs::PROGRESS_DIAPER]->progress = 5.0f;
  baby->StartChangeDiaper();
  frames(3);
  // Makes sure the change is really running, since otherwise the checks after the joining would
  // prove nothing.
  ASSERT_TRUE(baby->isChangingDiapers);
  auto& session = *host->FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<visit::Invite>();
  ASSERT_TRUE(session.Host().ok());
  ASSERT_TRUE(guest->FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<visit::Invite>()->Join("127.0.0.1").ok());
  frames(3);
  ASSERT_TRUE(session.connectionEstablished);
  EXPECT_FALSE(baby->isChangingDiapers);
  // One diaper from three, taken once although the change was cut short.
  EXPECT_EQ(stats->diaper, 2);
  session.SetPlayersOffline();
  frames(3);
  // The objects are looked up anew here, because stats and baby belong to the room from before the
  // reload.
  EXPECT_EQ(host->FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<care::Main>()->diaper, 2);
  EXPECT_GT(host->FindAny(MainPrefs::GAMEOBJECT_BABY)->Get<MainBaby>()->progress[MainPrefs::PROGRESS_DIAPER]->progress,
            99.0f);
}

// The invite form shows one step at a time, each with its own way back, and
// every control of every step inside the panel.
TEST(InviteForm, HostAndJoinAreStepsOfTheirOwnInsideThePanel) {
  auto [h, g] = platform::MakeMemoryPeerPair();
  std::unique_ptr<Engine> room = Room(std::move(h), 7);
  Engine& e = *room;
  SceneObject& panel = *e.FindAny("Form_Invite");
  panel.SetActive(true);
  // Reads the step's own switch, so the answer does not depend on whether its parent is shown.
  const auto shown = [&](const char* name) { return e.FindAny(name)->activeSelf(); };
  // A frame runs after the click, so the form has updated before the next check.
  const auto click = [&](const char* name) {
    e.FindAny(name)->Get<platform::Button>()->Click();
    e.RunFrame(kDt);
  };
  const platform::Rect frame = platform::ScreenRect(panel);
  // All three steps are measured, the hidden ones too, so a control that sticks out is found
  // before its step is ever opened.
  for (const char* step : {"Invite_Choice", "Invite_Hosting", "Invite_Joining"})
    for (SceneObject* child : e.FindAny(step)->children()) {
      const platform::Rect r = platform::ScreenRect(*child);
      EXPECT_TRUE(r.x >= frame.x && r.y >= frame.y && r.x + r.w <= frame.x + frame.w && r.y + r.h <= frame.y + frame.h)
          << child->name() << " sticks out of the panel";
    }
  EXPECT_TRUE(shown("Invite_Choice"));
  EXPECT_FALSE(shown("Invite_Hosting"));
  EXPECT_FALSE(shown("Invite_Joining"));
  EXPECT_EQ(e.FindAny("Button_Invite_Ok_Label")->Get<platform::Label>()->text, platform::Say(e, visit::kCaptionClose))
      << "OK is no Connect";

  click("Button_Host");
  EXPECT_TRUE(shown("Invite_Hosting"));
  EXPECT_FALSE(shown("Invite_Choice"));
  EXPECT_FALSE(e.FindAny("Invite_Code")->Get<platform::Label>()->text.empty());
  EXPECT_EQ(e.FindAny("Invite_Waiting")->Get<platform::Label>()->text, platform::Say(e, visit::kCaptionWaiting));
  // Asks the transport itself, so the step is known to wait on an open link and not just to show
  // the caption.
  ASSERT_TRUE(e.Use<platform::PeerLinkSystem>().transport()->hosting());
  click("Button_Host_Cancel");
  // Going back must also close the link, or a guest could still join a host that has returned to
  // the choice.
  EXPECT_FALSE(e.Use<platform::PeerLinkSystem>().transport()->hosting());
  EXPECT_TRUE(shown("Invite_Choice"));

  click("Button_Join");
  EXPECT_TRUE(shown("Invite_Joining"));
  EXPECT_TRUE(shown("Connect_Adress"));
  EXPECT_EQ(e.FindAny("Connect_Adress_Label")->Get<platform::Label>()->text,
            platform::Say(e, visit::kAddressPlaceholder));
  // Connect stays hidden while the address is only the placeholder, so an empty address cannot be
  // sent.
  EXPECT_FALSE(shown("Button_Connect")) << "nothing typed yet";
  click("Button_Join_Back");
  EXPECT_TRUE(shown("Invite_Choice"));
}

}  // namespace
}  // namespace room

// A visit between two whole rooms on an in-memory link: each device's own
// visit camera, touches on the visiting babies and the floor, the walking
// state seen on the peer, and leaving by the disconnect form.
#include <algorithm>
#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "app/game_scenes.h"
#include "care/care_prefs.h"
#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/net/peer_link.h"
#include "platform/ui/language.h"
#include "room/baby/circle_point.h"
#include "room/forms/forms.h"
#include "room/main_prefs.h"
#include "room_fixture.h"
#include "visit/baby_movement.h"
#include "visit/connect.h"
#include "visit/invite.h"
#include "visit/network_button.h"

namespace room {
namespace {

using platform::Engine;
using platform::SceneObject;

using testing::kDt;

std::unique_ptr<Engine> Room(std::unique_ptr<platform::PeerTransport> link, std::uint64_t seed) {
  platform::EngineSetup setup;
  setup.clock = std::make_unique<platform::ManualClock>(testing::At(2024, 3, 1, 10, 30));
  setup.seed = seed;
  auto engine = std::make_unique<Engine>(std::move(setup));
  engine->Use<platform::PeerLinkSystem>().SetTransport(std::move(link));
  engine->SetSceneList(app::GameScenes());
  engine->LoadSceneNow(app::kRoomScene).ExpectOk("the room is in the game's scene list");
  engine->RunFrame(kDt);
  engine->FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<Forms>()->HideForms();  // the day's reward
  return engine;
}

class VisitRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    auto [h, g] = platform::MakeMemoryPeerPair();
    host = Room(std::move(h), 7);
    guest = Room(std::move(g), 8);
    ASSERT_TRUE(invite(*host).Host().ok());
    ASSERT_TRUE(invite(*guest).Join("127.0.0.1").ok());
    Frames(3);
    ASSERT_TRUE(invite(*host).connectionEstablished);
    ASSERT_TRUE(invite(*guest).connectionEstablished);
    for (Engine* e : {host.get(), guest.get()}) e->Use<platform::Audio>().TakeEvents();
  }
  static visit::Invite& invite(Engine& e) { return *e.FindAny(MainPrefs::GAMEOBJECT_MAIN)->Get<visit::Invite>(); }
  static visit::BabyMovement& baby(Engine& e, std::string_view name) {
    return *e.FindAny(name)->Get<visit::BabyMovement>();
  }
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
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    e.input().FeedPointerDown({screen.x, screen.y});
    Frames(1);
    e.input().FeedPointerUp();
    Frames(1);
  }
  void Tap(Engine& e, std::string_view object) { TapWorld(e, e.Find(object)->transform().position()); }
  // The baby voices that started playing since the last call, by object name.
  static std::vector<std::string> Voices(Engine& e) {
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
      const glm::vec3 toCamera = glm::normalize(main->transform().position() - t.position());
      EXPECT_GT(glm::dot(t.forward(), toCamera), 0.999f) << label;
    }
  }
}

TEST_F(VisitRoom, ATouchOnAVisitingBabyIsThatBabysAlone) {
  // The host touches its own baby: one voice, the marker, and a walk seen on the guest.
  Tap(*host, "Baby_Host_Touch");
  EXPECT_EQ(Voices(*host), std::vector<std::string>{"Baby_Host"});
  EXPECT_TRUE(marker(*host).showPoint);
  EXPECT_TRUE(baby(*host, "Baby_Host").isWalking);
  EXPECT_FALSE(baby(*host, "Baby_Guest").isWalking);
  Frames(1);
  EXPECT_TRUE(baby(*guest, "Baby_Host").isWalking);
  EXPECT_EQ(invite(*guest).peerWalking, std::optional<bool>(true));

  // A second touch while the voice plays starts no other sound.
  Tap(*host, "Baby_Host_Touch");
  EXPECT_EQ(Voices(*host), std::vector<std::string>{});

  // The host touches the guest's baby: its voice only, no walk for either.
  Tap(*host, "Baby_Guest_Touch");
  EXPECT_EQ(Voices(*host), std::vector<std::string>{"Baby_Guest"});
  EXPECT_FALSE(baby(*host, "Baby_Guest").isWalking);
  Frames(1);
  EXPECT_FALSE(baby(*guest, "Baby_Guest").isWalking);
  EXPECT_EQ(Voices(*guest), std::vector<std::string>{});
}

TEST_F(VisitRoom, ATouchOnTheFloorSteersTheOwnBabyOnBothWithOneMarker) {
  const glm::vec3 point = baby(*guest, "Baby_Guest").transform().position() + glm::vec3(0.8f, 0.0f, -0.5f);
  TapWorld(*guest, point);
  EXPECT_TRUE(marker(*guest).showPoint);
  EXPECT_NEAR(marker(*guest).transform().position().x, point.x, 0.05f);
  EXPECT_EQ(Voices(*guest), std::vector<std::string>{});
  const glm::vec3 here = baby(*guest, "Baby_Guest").agent->destination();
  EXPECT_NEAR(glm::distance(here, point), 0.0f, 0.05f);
  Frames(1);
  EXPECT_NEAR(glm::distance(baby(*host, "Baby_Guest").agent->destination(), here), 0.0f, 1e-4f);
  EXPECT_FALSE(baby(*host, "Baby_Host").agent->hasPath());

  // Crawling plays "Movement"; with the walk it takes the walking clips.
  Frames(20);
  for (Engine* e : {host.get(), guest.get()}) EXPECT_EQ(baby(*e, "Baby_Guest").myAnimation->currentClip(), "Movement");

  // A touch on furniture marked "NonWalkable" neither marks nor steers.
  marker(*guest).showPoint = false;
  TapWorld(*guest, guest->Find("Bed_Frame")->transform().position());
  EXPECT_FALSE(marker(*guest).showPoint);
  EXPECT_NEAR(glm::distance(baby(*guest, "Baby_Guest").agent->destination(), here), 0.0f, 1e-4f);
}

TEST_F(VisitRoom, TheOwnersWalkEndsAfterStandingStillAndThePeersCopyFollows) {
  Tap(*guest, "Baby_Guest_Touch");
  ASSERT_TRUE(baby(*guest, "Baby_Guest").isWalking);
  Frames(2 * 60);  // 2 s standing still: still walking on both
  EXPECT_TRUE(baby(*guest, "Baby_Guest").isWalking);
  EXPECT_TRUE(baby(*host, "Baby_Guest").isWalking);
  EXPECT_FLOAT_EQ(baby(*host, "Baby_Guest").agent->speed, 0.2f);
  Frames(40);
  for (Engine* e : {host.get(), guest.get()}) {
    const visit::BabyMovement& b = baby(*e, "Baby_Guest");
    EXPECT_FALSE(b.isWalking);
    EXPECT_FLOAT_EQ(b.walkTimer, 0.0f);
    EXPECT_FLOAT_EQ(b.agent->speed, 0.5f);
    EXPECT_EQ(b.shadow->transform().localScale(), b.shadowDownWalkScale);
  }
}

TEST_F(VisitRoom, LeavingByTheDisconnectFormTellsThePeer) {
  const char* form = "Baby_Guest_Camera_Disconnect_Form";
  Tap(*guest, visit::kButtonDisconnect);
  EXPECT_FALSE(marker(*guest).showPoint) << "a button press is no touch on the floor";
  EXPECT_FALSE(baby(*guest, "Baby_Guest").agent->hasPath());
  Frames(60);
  ASSERT_TRUE(guest->FindAny(form)->activeInHierarchy());
  Tap(*guest, visit::kButtonDisconnectCancel);
  Frames(60);
  EXPECT_FALSE(guest->FindAny(form)->activeInHierarchy());
  // The back key opens the form too.
  guest->input().FeedKeyDown(platform::Key::Back);
  Frames(1);
  guest->input().FeedKeyUp(platform::Key::Back);
  Frames(1);
  ASSERT_TRUE(guest->FindAny(form)->activeInHierarchy());

  Tap(*guest, visit::kButtonDisconnectOk);
  Frames(60);
  for (Engine* e : {host.get(), guest.get()}) {
    EXPECT_FALSE(invite(*e).connectionEstablished);
    EXPECT_TRUE(e->Find(MainPrefs::GAMEOBJECT_BABY)) << "the reloaded room shows its own baby";
  }
  auto hint = [](Engine& e) {
    SceneObject* panel = e.FindAny("Network_Hint");
    return panel->activeSelf() ? e.FindAny("Network_Hint_Text")->Get<platform::Label>()->text : std::string();
  };
  EXPECT_EQ(hint(*host), platform::Say(*host, visit::kHintDisconnected));
  EXPECT_EQ(hint(*guest), "");
}

}  // namespace
}  // namespace room

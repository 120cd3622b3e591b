#pragma once
// The minefield scene on a small engine: the loader scene (for the ad facade
// that survives loads), an empty stand-in room at build index 1, and the
// minefield at 4, with an in-memory store and a host that records its calls.
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "games/minefield/baloon.h"
#include "games/minefield/field.h"
#include "games/minefield/landmines_button.h"
#include "games/minefield/landmines_main.h"
#include "games/minefield/minefield_scene.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics3d.h"
#include "platform/rendering.h"
#include "platform/rigid_body.h"
#include "platform/shapes3d.h"
#include "platform/ui.h"
#include "publisher/loader_scene.h"

namespace minefield::testing {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kMinefieldIndex = 4;

class MinefieldFixture : public ::testing::Test {
 public:
  explicit MinefieldFixture(unsigned seed = 11) {
    platform::EngineSetup setup;
    auto memory = std::make_unique<platform::MemoryPreferenceStore>();
    store = memory.get();
    setup.prefs = std::move(memory);
    auto recording = std::make_unique<platform::RecordingHost>();
    host = recording.get();
    setup.host = std::move(recording);
    setup.seed = seed;
    engine = std::make_unique<platform::Engine>(std::move(setup));
    engine->SetSceneList({{0, "Loader", publisher::BuildLoaderScene},
                          {1, "Main", [](platform::Engine& e) { e.CreateObject("room_stand_in"); }},
                          {kMinefieldIndex, "minefield", BuildMinefieldScene}});
  }

  // Loads the minefield (after the loader, so the facade is there) and runs its first frame.
  void Load() {
    ASSERT_TRUE(engine->LoadSceneNow(0));
    engine->RunFrame(kDt);
    ASSERT_TRUE(engine->LoadSceneNow(kMinefieldIndex));
    engine->RunFrame(kDt);
  }
  // A first visit (fresh store), started by "Button_Start".
  void StartGame() {
    engine->prefs().DeleteAll();
    Load();
    Tap("Button_Start");
    Seconds(0.5f);
    ASSERT_FALSE(main().gamePaused);
  }

  // Takes the balloon out of the physics so it stays where it is put
  // (its shapes still meet what comes to them).
  void HoldBalloon() { body().SetEnabled(false); }
  // A copy of template `name` that has named itself, moved onto the balloon.
  platform::SceneObject& SpawnOnBalloon(std::string_view name) {
    platform::SceneObject& o = Spawn(name, balloonObject().transform().position() + glm::vec3{20.0f, 0.0f, 0.0f});
    Frames(1);
    o.transform().SetPosition(balloonObject().transform().position());
    return o;
  }

  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i) engine->RunFrame(dt);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }

  LandminesMain& main() { return *engine->Find("Main Camera")->Get<LandminesMain>(); }
  platform::SceneObject& balloonObject() { return *engine->Find("Balloon"); }
  Baloon& balloon() { return *balloonObject().Get<Baloon>(); }
  platform::RigidBody& body() { return *balloonObject().Get<platform::RigidBody>(); }
  bool FormShown(std::string_view name) {
    platform::SceneObject* form = engine->FindAny(name);
    return form && form->activeSelf();
  }

  glm::vec2 PixelOf(glm::vec3 at) {
    const glm::vec3 seen = platform::Camera::Main(*engine)->WorldToScreenPoint(at);
    return {seen.x, seen.y};
  }
  // Presses at world point `at` for one frame and releases in the next.
  void TouchAt(glm::vec3 at) {
    engine->input().FeedPointerDown(PixelOf(at));
    Frames(1);
    engine->input().FeedPointerUp();
    Frames(1);
  }
  void Tap(std::string_view name) {
    platform::SceneObject* o = engine->Find(name);
    ASSERT_NE(o, nullptr) << name;
    TouchAt(o->transform().position());
  }
  void Key(platform::Key k) {
    engine->input().FeedKeyDown(k);
    Frames(1);
    engine->input().FeedKeyUp(k);
    Frames(1);
  }
  // Live objects called `name`.
  int Count(std::string_view name) {
    int n = 0;
    for (const auto& o : engine->objects())
      if (o->name() == name && !o->isTemplate() && !o->isBeingRemoved()) ++n;
    return n;
  }
  // A copy of the template `name` at `at`.
  platform::SceneObject& Spawn(std::string_view name, glm::vec3 at) {
    platform::SceneObject* t = engine->FindAny(name);
    EXPECT_NE(t, nullptr) << name;
    return engine->Copy(*t, at, glm::quat(1, 0, 0, 0));
  }
  int HostCalls(std::string_view method) {
    int n = 0;
    for (const auto& call : host->TakeCalls())
      if (call.method == method) ++n;
    return n;
  }

  std::unique_ptr<platform::Engine> engine;
  platform::MemoryPreferenceStore* store = nullptr;  // owned by the engine
  platform::RecordingHost* host = nullptr;           // owned by the engine
};

}  // namespace minefield::testing

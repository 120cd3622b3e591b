#pragma once
// The jumper scene on a small engine: the loader (for the ad facade), an
// empty stand-in room at build index 1 and the jumper at 5, with an
// in-memory store.
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "games/jumper/game_manager.h"
#include "games/jumper/global_var_manager.h"
#include "games/jumper/jumper_scene.h"
#include "games/jumper/pillar.h"
#include "games/jumper/player.h"
#include "platform/engine.h"
#include "platform/physics2d.h"
#include "platform/preference_store.h"
#include "platform/scene_object.h"
#include "platform/social.h"
#include "publisher/loader_scene.h"

namespace jumper::testing {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kJumper = 5;

class JumperFixture : public ::testing::Test {
 protected:
  JumperFixture() { NewRun(); }

  // A fresh app run: a new engine on a new, empty store.
  void NewRun() {
    engine = nullptr;
    platform::EngineSetup setup;
    auto memory = std::make_unique<platform::MemoryPreferenceStore>();
    store = memory.get();
    setup.prefs = std::move(memory);
    setup.seed = 17;
    engine = std::make_unique<platform::Engine>(std::move(setup));
    engine->SetSceneList({{0, "Loader", publisher::BuildLoaderScene},
                          {1, "Main", [](platform::Engine& e) { e.CreateObject("room_stand_in"); }},
                          {kJumper, "jumper", BuildJumperScene}});
  }

  // Loads the jumper after the loader and runs its first frame.
  void LoadJumper() {
    ASSERT_TRUE(engine->LoadSceneNow(0));
    engine->RunFrame(kDt);
    ASSERT_TRUE(engine->LoadSceneNow(kJumper));
    engine->RunFrame(kDt);
  }
  // Loads the jumper and starts a game with the flyer held in the air (no
  // gravity, at rest), so pillars can be placed around it.
  void StartHovering() {
    LoadJumper();
    manager().StartGame();
    body().gravityScale = 0.0f;
    Frames(1);
    body().SetVelocity({0.0f, 0.0f});
  }

  void Frames(int count, float dt = kDt) {
    for (int i = 0; i < count; ++i) engine->RunFrame(dt);
  }
  void Seconds(float seconds, float dt = kDt) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  GameManager& manager() { return *engine->Find("GameManager")->Get<GameManager>(); }
  Player& player() { return *engine->Find("Player")->Get<Player>(); }
  platform::RigidBody2D& body() { return *engine->Find("Player")->Get<platform::RigidBody2D>(); }
  platform::LocalSocialService& social() { return *engine->Use<platform::SocialHub>().local(); }

  // A pillar copy at `x` (the gap around the flyer), owned by the manager.
  Pillar& PillarAt(float x) {
    platform::SceneObject* t = engine->FindAny("Pillars");
    EXPECT_NE(t, nullptr);
    platform::SceneObject& copy = engine->Copy(*t, {x, kPlayerY - kGapAbove, 0.0f}, glm::quat(1, 0, 0, 0));
    Pillar& p = *copy.Get<Pillar>();
    p.gameManager = platform::Ref<GameManager>(&manager());
    return p;
  }
  int LiveCount(std::string_view name) {
    int n = 0;
    for (const auto& o : engine->objects())
      if (o->name() == name && !o->isBeingRemoved() && !o->isTemplate()) ++n;
    return n;
  }

  std::unique_ptr<platform::Engine> engine;
  platform::MemoryPreferenceStore* store = nullptr;  // owned by the engine
};

}  // namespace jumper::testing

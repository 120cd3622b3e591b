#pragma once
// The jumper at build index 5 on the games' small engine (game_fixture.h),
// seed 17, with the engine's own host.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "games/jumper/game_manager.h"
#include "games/jumper/global_var_manager.h"
#include "games/jumper/jumper_scene.h"
#include "games/jumper/pillar.h"
#include "games/jumper/player.h"
#include "platform/host/social.h"
#include "platform/physics/physics2d.h"

namespace jumper::testing {

using game_testing::kDt;
inline constexpr int kJumper = 5;

class JumperFixture : public game_testing::GameFixture {
 protected:
  JumperFixture()
      : GameFixture({.index = kJumper, .name = "jumper", .build = BuildJumperScene, .seed = 17, .recordHost = false}) {}

  // Loads the jumper and starts a game with the flyer held in the air (no
  // gravity, at rest), so pillars can be placed around it.
  void StartHovering() {
    LoadGame();
    manager().StartGame();
    body().gravityScale = 0.0f;
    Frames(1);
    body().SetVelocity({0.0f, 0.0f});
  }

  GameManager& manager() { return *engine->Find("GameManager")->Get<GameManager>(); }
  Player& player() { return *engine->Find("Player")->Get<Player>(); }
  platform::RigidBody2D& body() { return *engine->Find("Player")->Get<platform::RigidBody2D>(); }
  platform::LocalSocialService& social() { return *engine->Use<platform::SocialHub>().local(); }

  // A pillar copy at `x` (the gap around the flyer), owned by the manager.
  Pillar& PillarAt(float x) {
    platform::SceneObject& copy = Spawn("Pillars", {x, kPlayerY - kGapAbove, 0.0f});
    Pillar& p = *copy.Get<Pillar>();
    p.gameManager = platform::Ref<GameManager>(&manager());
    return p;
  }
};

}  // namespace jumper::testing

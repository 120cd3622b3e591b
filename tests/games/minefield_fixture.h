#pragma once
// The minefield at build index 4 on the games' small engine
// (game_fixture.h), with a host that records its calls; seed 11 unless a
// test gives another.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "games/minefield/baloon.h"
#include "games/minefield/field.h"
#include "games/minefield/landmines_button.h"
#include "games/minefield/landmines_main.h"
#include "games/minefield/minefield_scene.h"
#include "platform/media/rendering.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/shapes3d.h"
#include "platform/ui/ui.h"

namespace minefield::testing {

using game_testing::kDt;
inline constexpr int kMinefieldIndex = 4;

// The text of the caption at `path` (hidden forms included).
inline std::string Text(platform::Engine& engine, std::string_view path) {
  return engine.FindAny(path)->Get<platform::Text3D>()->text;
}

class MinefieldFixture : public game_testing::GameFixture {
 public:
  explicit MinefieldFixture(unsigned seed = 11)
      : GameFixture({.index = kMinefieldIndex, .name = "minefield", .build = BuildMinefieldScene, .seed = seed}) {}

  // A first visit (fresh store), started by "Button_Start".
  void StartGame() {
    engine->prefs().DeleteAll();
    LoadGame();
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

  LandminesMain& main() { return *engine->Find("Main Camera")->Get<LandminesMain>(); }
  platform::SceneObject& balloonObject() { return *engine->Find("Balloon"); }
  Baloon& balloon() { return *balloonObject().Get<Baloon>(); }
  platform::RigidBody& body() { return *balloonObject().Get<platform::RigidBody>(); }
  bool FormShown(std::string_view name) {
    platform::SceneObject* form = engine->FindAny(name);
    return form && form->activeSelf();
  }

  void Key(platform::Key k) {
    engine->input().FeedKeyDown(k);
    Frames(1);
    engine->input().FeedKeyUp(k);
    Frames(1);
  }
};

}  // namespace minefield::testing

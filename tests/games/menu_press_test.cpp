// The mini-games' menu buttons share one press: each shows the press fields
// under its own names and in its own order (what `get` and `dump` print),
// carries its own grow-back speed, and a template copy keeps both.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "care/press_effect.h"
#include "games/minefield/landmines_button.h"
#include "games/minefield/minefield_scene.h"
#include "games/shooter/asteroids_buttons.h"
#include "games/shooter/shooter_scene.h"
#include "games/soccer/soccer_menus.h"
#include "games/soccer/soccer_scene.h"
#include "platform/core/engine.h"
#include "platform/core/preference_store.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_json.h"

namespace game_testing {
namespace {

using care::PressEffect;

struct Game {
  const char* name;
  int index;
  std::function<void(platform::Engine&)> build;
  const char* button;  // a menu button of the game
  std::function<PressEffect*(platform::SceneObject&)> press;
  std::vector<std::string> pressFields;  // in the order shown
  float speed;                           // grow-back of that button, scale units per second
};

std::vector<Game> Games() {
  const std::vector<std::string> shared = {"mNewX", "mNewY", "mMaxX", "mMaxY", "mMin", "mScaleSpeed", "isClicked"};
  return {
      {"shooter",
       2,
       shooter::BuildShooterScene,
       "button_start",
       [](platform::SceneObject& o) -> PressEffect* { return o.Get<shooter::AsteroidsButtons>(); },
       {"maxX", "maxY", "min", "newX", "newY", "animSpeed", "isClicked"},
       10.0f},
      // "Button Start" rests 4 wide and grows back in 0.4 s.
      {"soccer", 3, soccer::BuildSoccerScene, "Button Start",
       [](platform::SceneObject& o) -> PressEffect* { return o.Get<soccer::SoccerClickEffectButtonAction>(); }, shared,
       10.0f},
      {"minefield", 4, minefield::BuildMinefieldScene, "Button_Start",
       [](platform::SceneObject& o) -> PressEffect* { return o.Get<minefield::LandminesButton>(); }, shared, 3.0f},
  };
}

std::unique_ptr<platform::Engine> Loaded(const Game& game) {
  platform::EngineSetup setup;
  setup.prefs = std::make_unique<platform::MemoryPreferenceStore>();
  auto engine = std::make_unique<platform::Engine>(std::move(setup));
  engine->SetSceneList({{game.index, game.name, game.build}});
  EXPECT_TRUE(engine->LoadSceneNow(game.index));
  engine->RunFrame(1.0f / 60.0f);
  return engine;
}

// The game loaded, its menu button and the button's press (null when
// either is missing).
struct Button {
  std::unique_ptr<platform::Engine> engine;
  platform::SceneObject* object = nullptr;
  PressEffect* press = nullptr;
};
Button LoadedButton(const Game& game) {
  Button b{.engine = Loaded(game)};
  b.object = b.engine->Find(game.button);
  EXPECT_NE(b.object, nullptr) << game.button;
  if (b.object) b.press = game.press(*b.object);
  return b;
}

std::vector<std::string> FirstFieldNames(const PressEffect& press, std::size_t count) {
  platform::FieldsJson fields;
  platform::VisitForReading(press, fields);
  std::vector<std::string> names;
  for (const auto& [name, value] : fields.json().items())
    if (names.size() < count) names.push_back(name);
  return names;
}

TEST(MenuPressTest, EachGameShowsThePressUnderItsOwnNamesAndSpeedAndACopyKeepsThem) {
  for (const Game& game : Games()) {
    SCOPED_TRACE(game.name);
    auto [engine, object, press] = LoadedButton(game);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(FirstFieldNames(*press, game.pressFields.size()), game.pressFields);
    EXPECT_FLOAT_EQ(press->mScaleSpeed, game.speed);

    platform::SceneObject& copy =
        engine->Copy(*object, object->transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    PressEffect* copied = game.press(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(FirstFieldNames(*copied, game.pressFields.size()), game.pressFields);
    EXPECT_FLOAT_EQ(copied->mScaleSpeed, game.speed);
    EXPECT_FLOAT_EQ(copied->mMaxX, press->mMaxX);
  }
}

// A press belongs to the form it was made on: hiding the button (with its
// form) while it grows back drops the press, so showing it again neither
// finishes the press nor runs its command.
TEST(MenuPressTest, HidingAButtonDropsItsPendingPress) {
  for (const Game& game : Games()) {
    SCOPED_TRACE(game.name);
    auto [engine, object, press] = LoadedButton(game);
    ASSERT_NE(press, nullptr);
    press->Press();
    engine->RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(press->isClicked);
    object->SetActive(false);
    EXPECT_FALSE(press->isClicked) << "the press went with its form";
    EXPECT_FLOAT_EQ(object->transform().localScale().x, press->mMaxX) << "back at rest for its next showing";
    EXPECT_FLOAT_EQ(object->transform().localScale().y, press->mMaxY);
    object->SetActive(true);
    engine->RunFrame(1.0f);
    EXPECT_FALSE(press->isClicked);
    EXPECT_NE(engine->Find(game.button), nullptr) << "the start command did not run";
  }
}

}  // namespace
}  // namespace game_testing

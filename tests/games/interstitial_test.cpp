// Interstitials: of the four games only the shooter asks for one, when its
// game-over form shows; the jumper's result board and the minefield's
// game-over form (shown at every game over, the board at every load) ask
// for none.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/jumper/jumper_scene.h"
#include "games/minefield/minefield_scene.h"
#include "games/shooter/shooter_scene.h"
#include "games/soccer/soccer_scene.h"
#include "platform/core/engine.h"
#include "platform/core/preference_store.h"
#include "publisher/game_over.h"

namespace game_testing {
namespace {

TEST(InterstitialTest, OnlyTheShootersGameOverFormCarriesTheGameOverHook) {
  const struct {
    const char* name;
    std::function<void(platform::Engine&)> build;
    std::vector<std::string> hooked;  // objects carrying the hook
  } games[] = {
      {"shooter", shooter::BuildShooterScene, {"form_game_over"}},
      {"soccer", soccer::BuildSoccerScene, {}},
      {"minefield", minefield::BuildMinefieldScene, {}},
      {"jumper", jumper::BuildJumperScene, {}},
  };
  for (const auto& game : games) {
    SCOPED_TRACE(game.name);
    platform::EngineSetup setup;
    setup.prefs = std::make_unique<platform::MemoryPreferenceStore>();
    platform::Engine engine(std::move(setup));
    engine.SetSceneList({{2, game.name, game.build}});
    ASSERT_TRUE(engine.LoadSceneNow(2));
    std::vector<std::string> hooked;
    for (const auto& o : engine.objects())
      if (o->Get<publisher::GameOver>()) hooked.push_back(o->name());
    EXPECT_EQ(hooked, game.hooked);
  }
}

}  // namespace
}  // namespace game_testing

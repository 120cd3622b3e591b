#include "app/game_scenes.h"

#include <functional>
#include <string>
#include <utility>

#include "app/coming_soon_scene.h"
#include "games/jumper/jumper_scene.h"
#include "games/shooter/shooter_scene.h"
#include "publisher/loader_scene.h"
#include "room/main_scene.h"

namespace app {

namespace {
// The mini-games still to come stand in with a scene that says so.
std::function<void(platform::Engine&)> ComingSoonScene(std::string title) {
  return [title = std::move(title)](platform::Engine& engine) { BuildComingSoonScene(engine, title); };
}
}  // namespace

std::vector<platform::SceneEntry> GameScenes() {
  return {
      {kLoaderScene, "Loader", publisher::BuildLoaderScene},
      {kRoomScene, "Main", room::BuildMainScene},
      {2, "shooter", shooter::BuildShooterScene},
      {3, "soccer", ComingSoonScene("Soccer")},
      {4, "minefield", ComingSoonScene("Balloons")},
      {5, "jumper", jumper::BuildJumperScene},
  };
}

}  // namespace app

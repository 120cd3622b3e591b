#include "app/game_scenes.h"

#include "publisher/loader_scene.h"
#include "room/main_scene.h"

namespace app {

namespace {
// A scene whose content is still to come: it loads, holds no objects and
// plays nothing.
void EmptyScene(platform::Engine&) {}
}  // namespace

std::vector<platform::SceneEntry> GameScenes() {
  return {
      {kLoaderScene, "Loader", publisher::BuildLoaderScene},
      {kRoomScene, "Main", room::BuildMainScene},
      {2, "Shooter", EmptyScene},
      {3, "Soccer", EmptyScene},
      {4, "Minefield", EmptyScene},
      {5, "Jumper", EmptyScene},
  };
}

}  // namespace app

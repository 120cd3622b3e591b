#include "app/game_scenes.h"

#include "games/jumper/jumper_scene.h"
#include "games/minefield/minefield_scene.h"
#include "games/shooter/shooter_scene.h"
#include "games/soccer/soccer_scene.h"
#include "publisher/loader_scene.h"
#include "room/scene/main_scene.h"

namespace app {

std::vector<platform::SceneEntry> GameScenes() {
  return {
      {kLoaderScene, "Loader", publisher::BuildLoaderScene},
      {kRoomScene, "Main", room::BuildMainScene},
      {2, "shooter", shooter::BuildShooterScene},
      {3, "soccer", soccer::BuildSoccerScene},
      {4, "minefield", minefield::BuildMinefieldScene},
      {5, "jumper", jumper::BuildJumperScene},
  };
}

}  // namespace app

/*
 * Builds the room scene by calling its group builders one after another on the same engine.
 */
#include "room/main_scene.h"

namespace room {

void BuildMainScene(platform::Engine& engine) {
  BuildRoomShell(engine);
  BuildMainController(engine);
  BuildNeedBars(engine);
  BuildHouseholdLabels(engine);
  BuildForms(engine);
  BuildAmbience(engine);
  BuildBaby(engine);
  BuildShopAndServices(engine);
  BuildRoomButtons(engine);
}

}  // namespace room

/*
 * Builds the room group by group. Texts come first because forms translate captions while being
 * built, and later groups find earlier objects by name.
 */
#include "room/scene/main_scene.h"

#include "room/room_texts.h"

namespace room {

void BuildMainScene(platform::Engine& engine) {
  AddRoomTexts(engine);
  BuildRoomShell(engine);
  BuildMainController(engine);
  BuildNeedBars(engine);
  BuildHouseholdLabels(engine);
  BuildForms(engine);
  BuildAmbience(engine);
  BuildBaby(engine);
  BuildShopAndServices(engine);
  BuildRoomButtons(engine);
  BuildVisit(engine);
  BuildRoomFeedback(engine);
}

}  // namespace room

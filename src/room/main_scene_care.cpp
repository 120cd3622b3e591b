// Groups of the room scene that carry the care core.
#include "room/main_scene.h"

namespace room {

void BuildMainController(platform::Engine&) {}
void BuildNeedBars(platform::Engine&) {}
void BuildHouseholdLabels(platform::Engine&) {}

}  // namespace room

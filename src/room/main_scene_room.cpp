// Groups of the room scene that carry the room's own parts.
#include "room/main_scene.h"

namespace room {

void BuildRoomShell(platform::Engine&) {}
void BuildForms(platform::Engine&) {}
void BuildAmbience(platform::Engine&) {}

}  // namespace room

// Groups of the room scene that carry the baby and its care actions.
#include "room/main_scene.h"

namespace room {

void BuildBaby(platform::Engine&) {}

}  // namespace room

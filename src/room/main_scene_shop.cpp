// Groups of the room scene that carry the shop and the small room services.
#include "room/main_scene.h"

namespace room {

void BuildShopAndServices(platform::Engine&) {}

}  // namespace room

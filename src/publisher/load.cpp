/*
 * Opens the room, through the facade's loading panel when a facade exists.
 */
#include "publisher/load.h"

#include "platform/core/engine.h"
#include "publisher/ad_empty.h"

namespace publisher {

void load::MainScene() {
  // Captures the engine, not this component, so openRoom does not depend on the component's
  // lifetime.
  platform::Engine* owner = &engine();
  auto openRoom = [owner] { (void)owner->LoadScene(kRoomScene); };
  AdEmpty* facade = AdEmpty::Instance(engine());
  if (!facade) {
    openRoom();
    return;
  }
  facade->Input(facade->Loading1, openRoom);
}

bool load::OnMessage(std::string_view method, const std::string&) {
  if (method != kMainSceneMessage) return false;
  MainScene();
  return true;
}

}  // namespace publisher

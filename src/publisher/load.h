#pragma once
// load: the loader scene's entry into the room. MainScene() asks the ad
// facade to cover the change with its loading panel Loading1 and requests
// the scene "Main"; the panel hides one second of game time later.
//
// Invoked by the loader's start control, or by the host with the engine
// message "MainScene" to this component's object. Without a facade the
// room is requested directly, with no panel.
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace publisher {

class load : public platform::ComponentOf<load> {
 public:
  static constexpr std::string_view kTypeName = "load";
  // The scene the entry opens, by name.
  static constexpr std::string_view kRoomScene = "Main";
  // The engine message that runs MainScene (its argument is ignored).
  static constexpr std::string_view kMainSceneMessage = "MainScene";

  void MainScene();

  bool OnMessage(std::string_view method, const std::string& arg) override;
};

}  // namespace publisher

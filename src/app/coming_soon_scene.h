#pragma once
// A stand-in for a mini-game whose scene is not in this build yet: it says
// so plainly and leads back to the room (its button, or the back key),
// behind the ad facade's Loading1 panel, as a finished game's exit does.
// Nothing is won or stored here.
//
// Scene contract: "Coming_Soon_Camera" (tagged MainCamera), the canvas
// "Coming_Soon_Canvas" with "Coming_Soon_Title", "Coming_Soon_Text" and the
// button "Back_To_Room", and the controller "Coming_Soon" (ComingSoon).
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/engine.h"

namespace app {

class ComingSoon : public platform::ComponentOf<ComingSoon> {
 public:
  static constexpr std::string_view kTypeName = "ComingSoon";

  // Loads the room once, behind Loading1 when the ad facade is there.
  void BackToRoom();

  void OnFrame() override;  // the back key returns to the room
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  bool leaving_ = false;
};

// Builds the stand-in scene for the game called `title`.
void BuildComingSoonScene(platform::Engine& engine, const std::string& title);

}  // namespace app

#pragma once
// The phone's back key, one rule in every scene: it closes the topmost open
// panel first, and only with nothing open does it quit the app.
//
// The publisher's panels lie over every scene, so they come first:
//   1. the ad facade's reward dialog, answered No (its action is dropped at
//      the next request, as with the No button);
//   2. the facade's loop dialog, answered No;
//   3. the privacy text panel, back to the privacy menu;
//   4. the privacy menu, closed.
// A scene with panels of its own (the room's forms) closes those next, and
// quits last; a scene with none (the loader) holds a BackKey component.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace publisher {

// Closes the topmost open publisher panel, in the order above. True when
// one was closed (the key press is used up), false when none is open.
bool CloseTopmostPanel(platform::Engine& engine);

// The back key of a scene with no panels of its own: on the key going down,
// CloseTopmostPanel, or else log "退出" and quit.
class BackKey : public platform::ComponentOf<BackKey> {
 public:
  static constexpr std::string_view kTypeName = "BackKey";
  void OnFrame() override;
};

}  // namespace publisher

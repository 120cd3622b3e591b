/*
 * Turns a press into a call on the room's care::Main, chosen by the button object's name; without
 * a care::Main the press does nothing.
 */
#include "visit/network_button.h"

#include "care/visit_link.h"
#include "platform/core/engine.h"

namespace visit {

void NetworkButton::VisitFields(platform::FieldVisitor& v) {
  PressEffect::VisitFields(v);
  v.Field("main", main);
}

void NetworkButton::InitScene() {
  InitScale();
  // A reference already set is kept; the lookup by name only fills an empty one.
  if (!main)
    if (platform::SceneObject* o = engine().Find("Main")) main = o->Get<care::Main>();
}

void NetworkButton::ButtonAction() {
  const std::string_view name = object().name();
  care::Main* stats = main.get();
  if (!stats) return;
  if (name == kButtonDisconnect) {
    stats->SetDisconnectFormActivity(true);
  } else if (name == kButtonDisconnectOk) {
    if (stats->invite) stats->invite->SetPlayersOffline();
  } else if (name == kButtonDisconnectCancel) {
    stats->SetDisconnectFormActivity(false);
  }
}

}  // namespace visit

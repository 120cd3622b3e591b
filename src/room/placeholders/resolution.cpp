/*
 * Asks the engine to remove the component at scene start and shows its sizes to a visitor.
 */
#include "room/placeholders/resolution.h"

#include "platform/core/engine.h"

namespace room {

void Resolution::OnSceneStart() { engine().Remove(*this); }

void Resolution::VisitFields(platform::FieldVisitor& v) {
  v.Field("width", width);
  v.Field("height", height);
}

}  // namespace room

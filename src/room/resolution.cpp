/*
 * Asks for its own removal at scene start and describes its two sizes.
 */
#include "room/resolution.h"

#include "platform/engine.h"

namespace room {

void Resolution::OnSceneStart() { engine().Remove(*this); }

void Resolution::Describe(platform::Fields& out) const {
  out.Add("width", width);
  out.Add("height", height);
}

}  // namespace room

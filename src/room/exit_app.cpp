/*
 * Reads the Escape key each frame and discards the result.
 */
#include "room/exit_app.h"

#include "platform/engine.h"

namespace room {

void ExitApp::OnFrame() { static_cast<void>(engine().input().GetKey(platform::Key::Escape)); }

}  // namespace room

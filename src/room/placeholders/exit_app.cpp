/*
 * Polls the escape key each frame and discards the answer.
 */
#include "room/placeholders/exit_app.h"

#include "platform/core/engine.h"

namespace room {

void ExitApp::OnFrame() { static_cast<void>(engine().input().GetKey(platform::Key::Escape)); }

}  // namespace room

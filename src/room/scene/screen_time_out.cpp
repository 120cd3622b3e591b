/*
 * Turns the screen's sleep timeout off once, at scene start.
 */
#include "room/scene/screen_time_out.h"

#include "platform/core/engine.h"

namespace room {

void ScreenTimeOut::OnSceneStart() { engine().screen().SetSleepTimeout(platform::kSleepNever); }

}  // namespace room

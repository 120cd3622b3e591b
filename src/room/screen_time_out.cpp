/*
 * Turns off the screen's sleep timeout once, at scene start.
 */
#include "room/screen_time_out.h"

#include "platform/engine.h"

namespace room {

void ScreenTimeOut::OnSceneStart() { engine().screen().SetSleepTimeout(platform::kSleepNever); }

}  // namespace room

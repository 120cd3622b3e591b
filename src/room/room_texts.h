#pragma once
// The room's player texts in every language but the one each was written
// in (platform/ui/language.h): the game's Chinese dialogs in English, and the
// room's forms, labels, hints and notes, first written in English, in
// Chinese.
#include "platform/core/engine.h"

namespace room {

// Adds the room's tables to `engine`'s Language; again is harmless.
void AddRoomTexts(platform::Engine& engine);

}  // namespace room

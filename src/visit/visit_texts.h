#pragma once
// The visit's texts a player sees, keyed in English, with the Chinese.
#include "platform/engine.h"

namespace visit {

void AddVisitTexts(platform::Engine& engine);

}  // namespace visit

#pragma once
// The visit's texts a player sees, keyed in English, with the Chinese.
#include "platform/core/engine.h"

namespace visit {

void AddVisitTexts(platform::Engine& engine);

}  // namespace visit

#pragma once
// The publisher layer's player texts in every language but the one each
// was written in (platform/ui/language.h): the loader, the dialogs' buttons,
// the privacy panel and the loading panels.
#include "platform/core/engine.h"

namespace publisher {

// Adds the publisher's tables to `engine`'s Language; again is harmless.
void AddPublisherTexts(platform::Engine& engine);

}  // namespace publisher

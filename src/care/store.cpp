/*
 * Saves the store and discards the error, so callers carry on.
 */
#include "care/store.h"

#include "platform/core/engine.h"

namespace care {

void FlushStore(platform::Engine& engine) { engine.SavePrefs().IgnoreError(); }

}  // namespace care

/*
 * Drops the status of the save, so callers cannot tell whether it failed.
 */
#include "care/store.h"

#include "platform/engine.h"

namespace care {

void FlushStore(platform::Engine& engine) { engine.SavePrefs().IgnoreError(); }

}  // namespace care

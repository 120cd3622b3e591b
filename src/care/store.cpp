#include "care/store.h"

#include "platform/engine.h"

namespace care {

void FlushStore(platform::Engine& engine) {
  if (platform::Status s = engine.prefs().Flush(); !s) engine.log().Debug("preference store not written: " + s.message());
}

}  // namespace care

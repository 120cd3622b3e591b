// Writing the preference store to disk from the care core.
#pragma once

namespace platform {
class Engine;
}

namespace care {

// Flushes the engine's store. A failed write is logged and the values stay
// in memory for the next flush; play goes on.
void FlushStore(platform::Engine& engine);

}  // namespace care

// Writing the preference store to disk from the care core.
#pragma once

namespace platform {
class Engine;
}

namespace care {

// Saves the engine's store through Engine::SavePrefs(), for game code that
// has nothing more to do when saving fails: the failure is logged and told
// to the player once there, the values stay in memory for the next flush,
// and play goes on.
void FlushStore(platform::Engine& engine);

}  // namespace care

#pragma once
// The minefield's visible texts in the player's languages: its captions are
// keyed by their English, and the Chinese table gives the game's own words.
namespace platform {
class Engine;
}  // namespace platform

namespace minefield {

// Adds the minefield's tables to the engine's Language (again is harmless).
void AddMinefieldTexts(platform::Engine& engine);

}  // namespace minefield

#pragma once
// The desktop's mute key: M turns the game's sound off and on, kept across
// runs in the preference store.
#include <string_view>

#include "platform/core/engine.h"

union SDL_Event;

namespace desktop_app {

// Preference key of the mute switch: int, 1 muted, anything else sound on.
inline constexpr std::string_view kMutedPref = "Desktop_Muted";

// True when `event` is the mute toggle: M pressed (not a repeat, no Ctrl,
// Alt or GUI held) while the on-screen keyboard takes no text. The window
// keeps such an event from the game.
bool IsMuteToggle(const SDL_Event& event, platform::Engine& engine);

}  // namespace desktop_app

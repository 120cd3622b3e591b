#pragma once
// The interactive window: the game's scenes from the loader on, played with
// mouse, touch and keys, drawn every frame.
#include "desktop_options.h"

namespace desktop_app {

// Runs until the window closes; returns an exit status (desktop_options.h).
int RunGameWindow(const DesktopOptions& options);

}  // namespace desktop_app

/*
 * Decides from one SDL event and the engine's keyboard state whether to toggle the sound; it mutes
 * nothing itself.
 */
#include "mute_key.h"

#include <SDL.h>

namespace desktop_app {

bool IsMuteToggle(const SDL_Event& event, platform::Engine& engine) {
  if (event.type != SDL_KEYDOWN || event.key.repeat || event.key.keysym.sym != SDLK_m) return false;
  if (event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
  // An active on-screen keyboard means M is a letter being typed.
  const auto keyboard = engine.input().keyboard();
  return !(keyboard && keyboard->active);
}

}  // namespace desktop_app

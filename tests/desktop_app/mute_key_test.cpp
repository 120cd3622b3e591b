// The mute key: a plain M press toggles, unless the on-screen keyboard
// takes it as text.
#include "mute_key.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace desktop_app {
namespace {

// Builds SDL key events by hand and passes them straight to IsMuteToggle with a bare engine, first
// with no on-screen keyboard and then with one open. Fields that are not set here stay zero.
SDL_Event Key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(MuteKeyTest, OnlyAFreshPlainMPressToggles) {
  platform::Engine engine;
  struct Case {
    const char* what;
    SDL_Event event;
    bool toggles;
  };
  // Shift leaves M a toggle, but Ctrl and Alt do not. The held case differs from the first only in
  // its repeat flag, so holding the key cannot flip the sound back and forth.
  const Case cases[] = {
      {"M", Key(SDL_KEYDOWN, SDLK_m), true},
      {"Shift+M", Key(SDL_KEYDOWN, SDLK_m, KMOD_LSHIFT), true},
      {"M held", Key(SDL_KEYDOWN, SDLK_m, KMOD_NONE, true), false},
      {"M let go", Key(SDL_KEYUP, SDLK_m), false},
      {"Ctrl+M", Key(SDL_KEYDOWN, SDLK_m, KMOD_LCTRL), false},
      {"Alt+M", Key(SDL_KEYDOWN, SDLK_m, KMOD_RALT), false},
      {"N", Key(SDL_KEYDOWN, SDLK_n), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsMuteToggle(c.event, engine), c.toggles) << c.what;
}

TEST(MuteKeyTest, MIsTextWhileTheOnScreenKeyboardIsOpen) {
  platform::Engine engine;
  const SDL_Event m = Key(SDL_KEYDOWN, SDLK_m);
  auto keyboard = engine.input().OpenKeyboard("Emma");
  EXPECT_FALSE(IsMuteToggle(m, engine));
  // Clearing the flag on the returned keyboard is enough for the engine to see it as closed.
  keyboard->active = false;  // typed and closed
  EXPECT_TRUE(IsMuteToggle(m, engine));
}

}  // namespace
}  // namespace desktop_app

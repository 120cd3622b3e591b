#include "browser_page.h"

#include <optional>
#include <string>
#include <utility>

#include "desktop_options.h"
#include "platform/core/engine.h"
#include "platform/core/preference_store.h"
#include "platform/desktop/game_area.h"
#include "platform/desktop/window.h"
#include "platform/net/webrtc_peer_transport.h"
#include "platform/scene/scene_json.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace desktop_app {

#ifdef __EMSCRIPTEN__

namespace {

platform::Engine* exposed = nullptr;
const platform::desktop::Window* exposedWindow = nullptr;
std::function<bool()>* loopStep = nullptr;  // the loop's step while it runs
std::string answer;                         // the last answer to the page; read by it before the next call

const char* Answer(const platform::Json& json) {
  answer = json.dump();
  return answer.c_str();
}

void StepFromPage(void* step) {
  if ((*static_cast<std::function<bool()>*>(step))()) return;
  loopStep = nullptr;
  emscripten_cancel_main_loop();
  // The page's own functions (index.html); absent when run outside it.
  EM_ASM({
    if (Module.babycareClosed) Module.babycareClosed();
  });
}

}  // namespace

void RunMainLoop(std::function<bool()> step) {
  // Kept for the page's calls after this function has been left by the
  // unwinding that stands for "never returns".
  auto* kept = new std::function<bool()>(std::move(step));
  loopStep = kept;
  // 0 frames per second: the browser's animation frames pace the loop.
  emscripten_set_main_loop_arg(&StepFromPage, kept, 0, true);
}

void WatchStoreFlushes(platform::PreferenceStore& store) {
  store.SetFlushListener([] {
    EM_ASM({
      if (Module.babycareStoreFlushed) Module.babycareStoreFlushed();
    });
  });
}

void ExposeToPage(platform::Engine& engine, const platform::desktop::Window& window) {
  exposed = &engine;
  exposedWindow = &window;
}

void UseBrowserPeerLink(platform::Engine& engine) {
  engine.Use<platform::PeerLinkSystem>().SetTransport(platform::MakeRtcPeerTransport(platform::MakeBrowserRtcBridge()));
}

#else

void UseBrowserPeerLink(platform::Engine&) {}

void RunMainLoop(std::function<bool()> step) {
  while (step()) {
  }
}

void WatchStoreFlushes(platform::PreferenceStore&) {}

void ExposeToPage(platform::Engine&, const platform::desktop::Window&) {}

#endif

}  // namespace desktop_app

#ifdef __EMSCRIPTEN__
using desktop_app::Answer;
using desktop_app::exposed;
using desktop_app::exposedWindow;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* babycare_inspect(const char* path) {
  if (!exposed) return Answer({{"error", "the game has not started"}});
  std::string error;
  std::optional<platform::Json> value = platform::ResolveFieldPath(*exposed, path, error);
  if (!value) return Answer({{"error", error}});
  return Answer({{"value", std::move(*value)}});
}

EMSCRIPTEN_KEEPALIVE const char* babycare_locate(const char* name) {
  if (!exposed) return Answer({{"error", "the game has not started"}});
  const platform::SceneObject* object = exposed->FindAny(name);
  if (!object) return Answer({{"error", std::string("no object \"") + name + "\""}});
  std::string error;
  std::optional<glm::vec2> pixel = platform::ScreenPointOf(*exposed, *object, name, error);
  if (!pixel) return Answer({{"error", error}});
  // The engine's screen is the game area of the canvas, as the window draws it.
  const glm::ivec2 drawable = exposedWindow->drawableSize();
  const platform::desktop::GameArea area = platform::desktop::FitGameArea(drawable, desktop_app::kGameAspect);
  return Answer({{"x", pixel->x},
                 {"y", pixel->y},
                 {"width", exposed->screen().width()},
                 {"height", exposed->screen().height()},
                 {"left", area.origin.x},
                 {"bottom", area.origin.y},
                 {"drawableWidth", drawable.x},
                 {"drawableHeight", drawable.y}});
}

// One turn of the loop now, outside the animation frames: a hidden page gets
// none, yet the game must see that it was hidden (and save) at once.
EMSCRIPTEN_KEEPALIVE void babycare_pump() {
  if (desktop_app::loopStep) desktop_app::StepFromPage(desktop_app::loopStep);
}

EMSCRIPTEN_KEEPALIVE const char* babycare_prefs() {
  if (!exposed) return Answer({{"error", "the game has not started"}});
  platform::Json all = platform::Json::object();
  for (const auto& [key, value] : exposed->prefs().Entries()) {
    switch (value.type) {
      case platform::PrefType::Int: all[key] = value.i; break;
      case platform::PrefType::Float: all[key] = value.f; break;
      case platform::PrefType::String: all[key] = value.s; break;
    }
  }
  return Answer(all);
}

}  // extern "C"
#endif

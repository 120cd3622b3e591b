// babycare-leak-check: the leak checker's view of a drawing run. Draws the
// room offscreen, closes the renderer (which unloads the GL driver) and
// opens the default fonts (fontconfig), then ends. Under LeakSanitizer with
// scripts/lsan.supp it must end clean; with --leak-one it also leaks one
// block of its own, which the report must still name (LeakOneOfOurOwn).
#include <cstdio>
#include <cstring>

#include "app/game_scenes.h"
#include "platform/desktop/font_atlas.h"
#include "platform/desktop/offscreen_renderer.h"

namespace {

// Kept out of line so that the report's stack names it.
[[gnu::noinline]] void LeakOneOfOurOwn() {
  static char* volatile sink;
  sink = new char[4242];
  std::memset(sink, 1, 4242);
  sink = nullptr;  // the only pointer is gone: a leak
}

}  // namespace

int main(int argc, char** argv) {
  platform::Status problem;
  {
    auto rig = platform::desktop::OffscreenRenderer::Create({}, &problem);
    if (!rig) {
      std::fprintf(stderr, "leak check: no offscreen drawing: %s\n", problem.message().c_str());
      return 2;
    }
    platform::EngineSetup setup;
    setup.assetsRoot = BABYCARE_ASSETS_DIR;
    setup.screenWidth = rig->width();
    setup.screenHeight = rig->height();
    platform::Engine engine(std::move(setup));
    engine.SetSceneList(app::GameScenes());
    if (!engine.LoadSceneNow(app::kRoomScene)) return 2;
    engine.RunFrame(1.0f / 60.0f);
    (void)rig->Draw(engine);
  }
  if (!platform::desktop::FontAtlas::OpenDefault(&problem)) {
    std::fprintf(stderr, "leak check: no fonts: %s\n", problem.message().c_str());
    return 2;
  }
  if (argc > 1 && std::strcmp(argv[1], "--leak-one") == 0) LeakOneOfOurOwn();
  return 0;
}

// Cost of drawing each scene and form at 1280 x 720, as the screenshots in
// docs/screenshots show them: the runner plays a screenshot's script (or the
// few lines that open a form no screenshot shows), then one iteration draws
// that frame again and waits for it (glFinish), the scene standing still.
// Run with LP_NUM_THREADS=1 for the one-thread figures of the software
// rasteriser (SDL's offscreen driver on a machine without a display).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "art/game_art.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/media/particles.h"
#include "sim_runner.h"

namespace {

using namespace platform::desktop;

constexpr int kWidth = 1280, kHeight = 720;

// A scene to draw: a screenshot's script (under docs/screenshots), or lines
// of its own when `screenshot` is empty.
struct SceneCase {
  const char* name;
  const char* screenshot;
  std::vector<std::string> lines;
};

const std::vector<std::string> kRoom = {"clock \"2024-01-01 10:00:00\"", "tap Loader_Start", "wait 1.5"};

std::vector<std::string> Then(std::vector<std::string> lines, std::initializer_list<const char*> more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

const SceneCase kScenes[] = {
    {"room", "room.sim", {}},
    {"room_daily_reward", "", kRoom},
    {"room_shop", "shop.sim", {}},
    {"room_games_form", "", Then(kRoom, {"tap Form_Daily/Button_Form_Ok", "wait 1.2", "tap Button_Fun", "wait 1.5"})},
    {"shooter", "shooter_wave.sim", {}},
    {"minefield", "minefield_climb.sim", {}},
    {"jumper", "jumper_flight.sim", {}},
    {"soccer", "soccer_serve.sim", {}},
};

// One GL context for the whole program: one per run would time the driver's start.
struct Gl {
  std::unique_ptr<OffscreenRenderer> gl;
  platform::Status problem;
  Gl() {
    OffscreenSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    if (!(gl = OffscreenRenderer::Create(settings, &problem))) return;
    problem = art::InstallGameArt(gl->renderer());
  }
};

Gl& SharedGl() {
  static Gl* gl = new Gl();  // outlives the benchmarks; the driver unloads at exit
  return *gl;
}

void BM_DrawScene(benchmark::State& state, const SceneCase& scene) {
  Gl& shared = SharedGl();
  if (!shared.problem.ok()) return state.SkipWithError(shared.problem.message().c_str());
  std::ostringstream sink;
  sim::SimOptions options;
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  options.seed = 1;  // as the screenshots
  options.screenWidth = kWidth;
  options.screenHeight = kHeight;
  sim::SimRunner runner(options, sink, sink);
  if (platform::Status s = runner.Start(); !s) return state.SkipWithError(s.message().c_str());
  SceneRenderer& renderer = shared.gl->renderer();
  runner.engine().Use<platform::Particles>().SetService(renderer.particleService());
  if (*scene.screenshot) {
    std::ifstream in(std::string(BABYCARE_SCREENSHOTS_DIR) + "/" + scene.screenshot);
    if (!in) return state.SkipWithError("the screenshot's script is missing");
    runner.RunScript(in);
  }
  for (const std::string& line : scene.lines) runner.RunLine(line);
  runner.RunLine("frames 2");
  if (runner.errorCount() > 0) return state.SkipWithError(("the script failed: " + sink.str()).c_str());
  platform::Engine& engine = runner.engine();
  shared.gl->target().Bind();
  // Pictures and glyphs are made on first sight: leave that out of the figures.
  for (int i = 0; i < 3; ++i) renderer.Render(engine, kWidth, kHeight);
  shared.gl->window().gl().Finish();
  for (auto _ : state) {
    renderer.Render(engine, kWidth, kHeight);
    shared.gl->window().gl().Finish();
  }
  state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
  state.counters["meshes"] = renderer.lastFrame().meshes;
  state.counters["one_level"] = renderer.lastFrame().oneLevel;
  state.SetLabel(shared.gl->window().glRenderer());
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const SceneCase& scene : kScenes)
    benchmark::RegisterBenchmark((std::string("BM_DrawScene/") + scene.name).c_str(), BM_DrawScene, scene)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
  return true;
}();

}  // namespace

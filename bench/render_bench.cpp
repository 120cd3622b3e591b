// Cost of drawing the room at 1280 x 720 through SDL's offscreen driver,
// which on a machine without a display means Mesa's software rasteriser
// (llvmpipe; LP_NUM_THREADS sets its threads). The runner's engine goes
// through the loader into the room and closes the daily reward, as a player
// would; then one iteration is an engine frame, the renderer's frame and
// glFinish, so the rasteriser's work is inside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "art/game_art.h"
#include "platform/desktop/offscreen_renderer.h"
#include "sim_runner.h"

namespace {

using namespace platform::desktop;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

// Made once for the whole program: a GL context per benchmark run would
// time the driver's start-up, not the frames.
struct RoomRig {
  std::unique_ptr<OffscreenRenderer> gl;
  std::ostringstream sink;
  std::unique_ptr<sim::SimRunner> runner;
  platform::Status problem;

  explicit RoomRig(bool warm = true) {
    OffscreenSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    if (!(gl = OffscreenRenderer::Create(settings, &problem))) return;
    if (!(problem = art::InstallGameArt(gl->renderer()))) return;
    sim::SimOptions options;
    options.assetsRoot = BABYCARE_ASSETS_DIR;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    runner = std::make_unique<sim::SimRunner>(options, sink, sink);
    if (!(problem = runner->Start())) return;
    for (const char* line : {"tap Loader_Start", "wait 1.2", "tap Button_Form_Ok", "wait 1.5"}) runner->RunLine(line);
    if (runner->errorCount() > 0 || runner->engine().activeSceneIndex() != 1)
      problem = platform::Status::Error("the room was not reached: " + sink.str());
    gl->target().Bind();
    if (!warm) return;
    // Pictures and glyphs are made on first sight: leave that out of the figures.
    for (int i = 0; i < 3; ++i) gl->renderer().Render(runner->engine(), kWidth, kHeight);
    gl->window().gl().Finish();
  }
  bool ready() const { return problem.ok() && runner; }
};

RoomRig& Rig() {
  static RoomRig* rig = new RoomRig();  // outlives the benchmarks; the driver unloads at exit
  return *rig;
}

void Report(benchmark::State& state, RoomRig& rig) {
  const RenderStats& stats = rig.gl->renderer().lastFrame();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["meshes"] = stats.meshes;
  state.SetLabel(rig.gl->window().glRenderer());
}

// What a frame of play costs: the game's frame, then drawing it.
void BM_RenderRoomFrame(benchmark::State& state) {
  RoomRig& rig = Rig();
  if (!rig.ready()) return state.SkipWithError(rig.problem.message().c_str());
  platform::Engine& engine = rig.runner->engine();
  rig.gl->target().Bind();
  for (auto _ : state) {
    engine.RunFrame(kFrame);
    rig.gl->renderer().Render(engine, kWidth, kHeight);
    rig.gl->window().gl().Finish();
  }
  Report(state, rig);
}
BENCHMARK(BM_RenderRoomFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The drawing alone, of a room that stands still.
void BM_RenderRoomDrawOnly(benchmark::State& state) {
  RoomRig& rig = Rig();
  if (!rig.ready()) return state.SkipWithError(rig.problem.message().c_str());
  rig.gl->target().Bind();
  for (auto _ : state) {
    rig.gl->renderer().Render(rig.runner->engine(), kWidth, kHeight);
    rig.gl->window().gl().Finish();
  }
  Report(state, rig);
}
BENCHMARK(BM_RenderRoomDrawOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// From nothing to the first drawn room frame, as the desktop game starts: a
// GL context, the game's pictures, the loader, the room with the daily
// reward closed, and one frame drawn and finished (pictures and glyphs made
// on first sight included).
void BM_StartToFirstRoomFrame(benchmark::State& state) {
  for (auto _ : state) {
    RoomRig rig(/*warm=*/false);
    if (!rig.ready()) return state.SkipWithError(rig.problem.message().c_str());
    rig.gl->renderer().Render(rig.runner->engine(), kWidth, kHeight);
    rig.gl->window().gl().Finish();
  }
}
BENCHMARK(BM_StartToFirstRoomFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

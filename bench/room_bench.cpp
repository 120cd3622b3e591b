// The room without a window: the game's frame as the runner drives it (the
// loader, then the room with the daily reward closed), the baby sitting
// still or walking, and an hour of room time in 1/60 s frames. No drawing:
// render_bench.cpp times that.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/core/engine.h"
#include "room/baby/main_baby.h"
#include "sim_runner.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One measured frame, kept out of line so that a profile can count the
// frames alone, without the room's start:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' babycare-bench --benchmark_filter=RoomFrameIdle
[[gnu::noinline]] void MeasuredFrame(platform::Engine& engine) { engine.RunFrame(kFrame); }

struct HeadlessRoom {
  std::ostringstream sink;
  std::unique_ptr<sim::SimRunner> runner;
  room::MainBaby* baby = nullptr;

  HeadlessRoom() {
    sim::SimOptions options;
    options.assetsRoot = BABYCARE_ASSETS_DIR;
    runner = std::make_unique<sim::SimRunner>(options, sink, sink);
    if (platform::Status s = runner->Start(); !s.ok()) Fail(s.message());
    for (const char* line : {"tap Loader_Start", "wait 1.2", "tap Button_Form_Ok", "wait 1.5"}) runner->RunLine(line);
    if (runner->errorCount() > 0 || runner->engine().activeSceneIndex() != 1)
      Fail("the room was not reached: " + sink.str());
    platform::SceneObject* body = runner->engine().Find("Baby_Main");
    if (!body || !(baby = body->Get<room::MainBaby>())) Fail("the room has no baby");
  }
  [[noreturn]] static void Fail(const std::string& why) {
    std::fprintf(stderr, "room bench: %s\n", why.c_str());
    std::abort();
  }
  platform::Engine& engine() { return runner->engine(); }
};

// The baby sits, the bars and the clock run: the room's resting cost.
void BM_RoomFrameIdle(benchmark::State& state) {
  HeadlessRoom room;
  for (auto _ : state) MeasuredFrame(room.engine());
}
BENCHMARK(BM_RoomFrameIdle)->Unit(benchmark::kMicrosecond);

// The baby stands and walks: the agent, the clips and the moved shapes.
void BM_RoomFrameWalking(benchmark::State& state) {
  HeadlessRoom room;
  long taps = 0;
  for (auto _ : state) {
    if (!room.baby->isWalking) {
      state.PauseTiming();
      room.runner->RunLine("tap GlobalMove");
      ++taps;
      state.ResumeTiming();
    }
    MeasuredFrame(room.engine());
  }
  state.counters["walks"] = static_cast<double>(taps);
}
BENCHMARK(BM_RoomFrameWalking)->Unit(benchmark::kMicrosecond);

// An hour of room time, 216,000 frames of 1/60 s: the bars run down and the
// store is saved as play would.
void BM_RoomHour(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessRoom room;
    state.ResumeTiming();
    for (int i = 0; i < 60 * 60 * 60; ++i) room.engine().RunFrame(kFrame);
  }
}
BENCHMARK(BM_RoomHour)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

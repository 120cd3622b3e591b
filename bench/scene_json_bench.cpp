// Cost of the runner's `get` on the room scene: a field path that names an
// object and then SEGMENTS parts that lead nowhere, as a hostile or broken
// script sends. The answer is an error; its cost should grow with the
// path's length, not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_scenes.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_json.h"

namespace {

void BM_GetOfALongMissingPath(benchmark::State& state) {
  platform::Engine engine;
  engine.SetSceneList(app::GameScenes());
  if (!engine.LoadSceneNow(app::kRoomScene)) {
    state.SkipWithError("the room did not load");
    return;
  }
  engine.RunFrame(1.0f / 60.0f);
  std::string path = "Baby_Main";
  for (int64_t i = 0; i < state.range(0); ++i) path += ".x";
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(platform::ResolveFieldPath(engine, path, error));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetOfALongMissingPath)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

// The soccer table at its busiest: one frame of game logic and physics while
// the match runs, the player steers by a held pointer (a camera ray every
// frame), the computer follows, and the ball bounces between the walls at a
// steep angle so hit flashes are always alive.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "games/soccer/animation_ball.h"
#include "games/soccer/prefs_soccer.h"
#include "games/soccer/soccer_scene.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "publisher/loader_scene.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

struct BusyTable {
  BusyTable() {
    engine.SetSceneList({{0, "Loader", publisher::BuildLoaderScene},
                         {1, "Main", [](Engine& e) { e.CreateObject("room"); }},
                         {3, "soccer", soccer::BuildSoccerScene}});
    for (int scene : {0, 3}) {
      if (Status s = engine.LoadSceneNow(scene); !s.ok()) {
        std::fprintf(stderr, "soccer bench: %s\n", s.message().c_str());
        std::abort();
      }
      engine.RunFrame(kFrame);
    }
    ball = engine.Find(soccer::PrefsSoccer::BALL)->Get<soccer::AnimationBall>();
    ball->isPaused = false;
    engine.Find(soccer::PrefsSoccer::BUTTON_START)->SetActive(false);
    const glm::vec3 seen = Camera::Main(engine)->WorldToScreenPoint({-5.0f, 1.0f, 1.0f});
    engine.input().FeedPointerDown({seen.x, seen.y});
    for (int i = 0; i < 5 * 60; ++i) Step();
  }
  void Step() {
    // Keep the ball on a steep path in mid-table: a bounce about every 0.5 s.
    const glm::vec3 at = ball->transform().position();
    if (ball->goooooooal || at.x < -5.0f || at.x > 5.0f) {
      ball->goooooooal = false;
      ball->transform().SetPosition({0.0f, 1.0f, soccer::AnimationBall::kDepth});
      ball->direction = {0.1f, 0.99f, 0.0f};
    }
    engine.RunFrame(kFrame);
  }
  std::size_t Flashes() const {
    std::size_t n = 0;
    for (const auto& o : engine.objects())
      if (o->name() == "Ball Hit(Clone)") ++n;
    return n;
  }

  Engine engine;
  soccer::AnimationBall* ball = nullptr;
};

void BM_SoccerBusiestFrame(benchmark::State& state) {
  BusyTable table;
  for (auto _ : state) table.Step();
  state.counters["flashes"] = static_cast<double>(table.Flashes());
}
BENCHMARK(BM_SoccerBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

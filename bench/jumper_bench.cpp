// The jumper at its busiest: one running frame with the most pillars its
// routine keeps alive (a new one every 4 s, each gone after 5 s: two), the
// three backdrop layers and the bird moving, the flyer's body stepping with
// a tap every 50 frames, and the shake and the flash replayed every 2 s.
// The flyer's shape sits far above the play, so no pillar ends the game.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "games/jumper/game_manager.h"
#include "games/jumper/jumper_scene.h"
#include "games/jumper/player.h"
#include "platform/core/engine.h"
#include "platform/physics/physics2d.h"
#include "publisher/loader_scene.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

struct BusyJumper {
  BusyJumper() {
    engine.SetSceneList({{0, "Loader", publisher::BuildLoaderScene},
                         {1, "Main", [](Engine& e) { e.CreateObject("room"); }},
                         {5, "jumper", jumper::BuildJumperScene}});
    for (int scene : {0, 5}) {
      if (Status s = engine.LoadSceneNow(scene); !s.ok()) {
        std::fprintf(stderr, "jumper bench: %s\n", s.message().c_str());
        std::abort();
      }
      engine.RunFrame(kFrame);
    }
    SceneObject& flyer = *engine.Find("Player");
    flyer.Get<RigidBody2D>()->gravityScale = 0.0f;
    flyer.Get<CircleShape2D>()->offset = {0.0f, 100.0f};
    manager = engine.Find("GameManager")->Get<jumper::GameManager>();
    player = flyer.Get<jumper::Player>();
    manager->StartGame();
    // 12 s: the routine has made its third pillar, the first is gone.
    for (int i = 0; i < 12 * 60; ++i) Step();
  }
  void Step() {
    if (frames % 50 == 0) player->OnJump();
    if (frames % 120 == 0) {
      manager->ShakeCam();
      manager->DamageEffect();
    }
    ++frames;
    engine.RunFrame(kFrame);
  }
  std::size_t Pillars() const {
    std::size_t n = 0;
    for (const auto& o : engine.objects())
      if (o->name() == "Pillars(Clone)" && !o->isBeingRemoved()) ++n;
    return n;
  }

  Engine engine;
  jumper::GameManager* manager = nullptr;
  jumper::Player* player = nullptr;
  long frames = 0;
};

void BM_JumperBusiestFrame(benchmark::State& state) {
  BusyJumper game;
  for (auto _ : state) game.Step();
  state.counters["pillars"] = static_cast<double>(game.Pillars());
  state.counters["over"] = game.manager->isGameOver ? 1.0 : 0.0;
}
BENCHMARK(BM_JumperBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// The minefield at its busiest: the first seconds of play, when all 165
// mines and 165 coins stand in the physics world beside the balloon, the
// camera climbs and the clouds drift. The balloon rises and sinks in the
// lane beside the field (x 4.2) so it lives, pushed by a touch every half
// second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "games/minefield/landmines_main.h"
#include "games/minefield/minefield_scene.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "publisher/loader_scene.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

struct BusyMinefield {
  BusyMinefield() {
    engine.SetSceneList({{0, "Loader", publisher::BuildLoaderScene},
                         {1, "Main", [](Engine& e) { e.CreateObject("room"); }},
                         {4, "minefield", minefield::BuildMinefieldScene}});
    engine.prefs().SetInt("GamePlayed", 1);  // straight into play
    for (int scene : {0, 4}) {
      if (Status s = engine.LoadSceneNow(scene); !s.ok()) {
        std::fprintf(stderr, "minefield bench: %s\n", s.message().c_str());
        std::abort();
      }
      engine.RunFrame(kFrame);
    }
    camera = engine.Find("Main Camera");
    main = camera->Get<minefield::LandminesMain>();
    balloon = engine.Find("Balloon");
    body = balloon->Get<RigidBody>();
  }
  void Step() {
    // Back to the start of the field every 20 s so every marker stays.
    if (camera->transform().position().y > 20.0f) camera->transform().SetPosition({0.0f, 0.0f, -10.0f});
    const float y = camera->transform().position().y;
    if (frames++ % 30 == 0) {
      balloon->transform().SetPosition({4.2f, y, 0.0f});
      body->AddExplosionForce(minefield::LandminesMain::kPushForce, {4.2f, y - 1.0f, 0.0f},
                              minefield::LandminesMain::kPushRadius);
    }
    engine.RunFrame(kFrame);
  }
  std::size_t Markers() const {
    std::size_t n = 0;
    for (const auto& o : engine.objects())
      if (o->name() == "Landmine" || o->name() == "Coin") ++n;
    return n;
  }

  Engine engine;
  SceneObject* camera = nullptr;
  SceneObject* balloon = nullptr;
  RigidBody* body = nullptr;
  minefield::LandminesMain* main = nullptr;
  long frames = 0;
};

void BM_MinefieldBusiestFrame(benchmark::State& state) {
  BusyMinefield game;
  for (auto _ : state) game.Step();
  state.counters["markers"] = static_cast<double>(game.Markers());
  state.counters["paused"] = game.main->gamePaused ? 1.0 : 0.0;
}
BENCHMARK(BM_MinefieldBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

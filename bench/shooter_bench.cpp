// The shooter at its busiest: one frame of game logic and physics with every
// kind of copy alive in the numbers its schedule can produce. The ship
// holds its shield and fires nothing, so every asteroid, enemy ship, coin,
// power-up and enemy bullet lives out its whole lifetime (about 9 asteroids,
// 6 enemy ships, 15 coins, 2 power-ups and 24 enemy bullets); a few ship
// bullets, a rocket volley and explosions fly through an empty lane above.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <glm/gtc/quaternion.hpp>

#include "games/shooter/game_mode.h"
#include "games/shooter/pig_player.h"
#include "games/shooter/shooter_scene.h"
#include "platform/core/engine.h"
#include "publisher/loader_scene.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

struct BusyShooter {
  BusyShooter() {
    engine.SetSceneList({{0, "Loader", publisher::BuildLoaderScene},
                         {1, "Main", [](Engine& e) { e.CreateObject("room"); }},
                         {2, "shooter", shooter::BuildShooterScene}});
    for (int scene : {0, 2}) {
      if (Status s = engine.LoadSceneNow(scene); !s.ok()) {
        std::fprintf(stderr, "shooter bench: %s\n", s.message().c_str());
        std::abort();
      }
      engine.RunFrame(kFrame);
    }
    engine.Find("main_camera")->Get<shooter::GameMode>()->isStarted = true;
    player = engine.Find("ship")->Get<shooter::PigPlayer>();
    player->ourBullet = {};
    // 30 s: every lifetime has run out at least once, so the numbers are steady.
    for (int i = 0; i < 30 * 60; ++i) Step();
  }
  void Step() {
    player->ResetShieldTime();
    if (frames++ % 48 == 0) {  // a ship bullet every 0.8 s, a volley and an explosion now and then, above the play
      Spawn("ship_bullet", {-6.0f, 20.0f, 0.0f});
      if (frames % 240 == 1) Spawn("rockets_four", {-6.0f, 24.0f, -1.2f});
      Spawn("explosion", {0.0f, 28.0f, -1.0f});
    }
    engine.RunFrame(kFrame);
  }
  void Spawn(const char* name, glm::vec3 at) { engine.Copy(*engine.FindAny(name), at, glm::quat(1, 0, 0, 0)); }
  std::size_t Copies() const {
    std::size_t n = 0;
    for (const auto& o : engine.objects())
      if (o->name().ends_with("(Clone)")) ++n;
    return n;
  }

  Engine engine;
  shooter::PigPlayer* player = nullptr;
  long frames = 0;
};

void BM_ShooterBusiestFrame(benchmark::State& state) {
  BusyShooter game;
  for (auto _ : state) game.Step();
  state.counters["copies"] = static_cast<double>(game.Copies());
}
BENCHMARK(BM_ShooterBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

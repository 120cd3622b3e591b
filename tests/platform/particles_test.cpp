// The engine's particle seam: what a burst request carries, that asking
// leaves the game's random numbers alone, and the service it goes to.
#include "platform/media/particles.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// A service that keeps every request, as a front-end's would.
struct Recorder final : ParticleService {
  void Burst(const BurstRequest& request) override { got.push_back(request); }
  std::vector<BurstRequest> got;
};

TEST(ParticlesTest, ABurstStartsAtTheObjectsWorldPlacePlusTheOffsetAtTheGameTimeAsked) {
  Engine engine;
  SceneObject& parent = engine.CreateObject("Parent");
  parent.transform().SetPosition({1.0f, 2.0f, 3.0f});
  SceneObject& child = engine.CreateObject("Child", &parent);
  child.transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
  engine.RunFrame(0.25f);
  engine.RunFrame(0.25f);
  auto& particles = engine.Use<Particles>();
  ASSERT_TRUE(particles.BurstAt("hearts", child, {0.0f, 1.0f, 0.0f}));
  const NullParticleService* null = particles.null();
  ASSERT_NE(null, nullptr) << "headless, the null service takes the bursts";
  EXPECT_EQ(null->count(), 1);
  EXPECT_EQ(null->last().effect, "hearts");
  EXPECT_EQ(null->last().position, glm::vec3(1.5f, 3.0f, 3.0f));
  EXPECT_DOUBLE_EQ(null->last().startTime, 0.5);
}

TEST(ParticlesTest, AnEmptyEffectIsRefusedAndReachesNoService) {
  Engine engine;
  SceneObject& o = engine.CreateObject("O");
  auto& particles = engine.Use<Particles>();
  EXPECT_FALSE(particles.BurstAt("", o));
  EXPECT_EQ(particles.null()->count(), 0);
  EXPECT_EQ(particles.burstCount(), 0u);
}

// The scripts' results hang on the engine's random numbers: a burst must
// not draw from them, and its own seed must follow from the run alone.
TEST(ParticlesTest, SeedsDifferPerBurstRepeatPerRunAndLeaveTheEnginesRandomNumbersAlone) {
  const auto run = [](bool burst) {
    EngineSetup setup;
    setup.seed = 42;
    Engine engine(std::move(setup));
    SceneObject& o = engine.CreateObject("O");
    auto recorder = std::make_shared<Recorder>();
    engine.Use<Particles>().SetService(recorder);
    for (int frame = 0; frame < 3; ++frame) {
      engine.RunFrame(0.1f);
      if (burst) {
        engine.Use<Particles>().BurstAt("a", o);
        engine.Use<Particles>().BurstAt("a", o);
      }
    }
    std::vector<std::uint64_t> seeds;
    for (const BurstRequest& r : recorder->got) seeds.push_back(r.seed);
    return std::make_pair(seeds, engine.random().Range(0, 1 << 30));
  };
  const auto [seeds, draw] = run(true);
  ASSERT_EQ(seeds.size(), 6u);
  for (std::size_t i = 0; i < seeds.size(); ++i)
    for (std::size_t j = i + 1; j < seeds.size(); ++j) EXPECT_NE(seeds[i], seeds[j]) << i << " and " << j;
  EXPECT_EQ(run(true).first, seeds) << "the same run gives the same seeds";
  EXPECT_EQ(run(false).second, draw) << "bursts drew from the engine's random numbers";
}

TEST(ParticlesTest, AnInstalledServiceTakesTheBurstsAndNullGoesBackToAFreshNullService) {
  Engine engine;
  SceneObject& o = engine.CreateObject("O");
  auto& particles = engine.Use<Particles>();
  auto recorder = std::make_shared<Recorder>();
  particles.SetService(recorder);
  EXPECT_EQ(particles.null(), nullptr);
  particles.BurstAt("sparkles", o);
  ASSERT_EQ(recorder->got.size(), 1u);
  EXPECT_EQ(recorder->got[0].effect, "sparkles");
  particles.SetService(nullptr);
  ASSERT_NE(particles.null(), nullptr);
  EXPECT_EQ(particles.null()->count(), 0);
}

}  // namespace
}  // namespace platform

// The particle system without a GL context: where each particle of a burst
// is at a moment, how a definition is made safe, and which bursts it keeps.
#include "platform/desktop/particle_system.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

// Checks particle motion as plain calculation and the keeping of bursts as a small store, with
// every time passed in by hand. ParticleAt is static and works out a particle from the definition,
// the burst, its index and a moment, so any time can be asked for in any order. SafeEmitter is
// checked alone on a wild definition. The last tests take a ParticleSystem through Define and
// Burst, then count what ForEachParticle visits and what Expire leaves.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One particle going straight: no spread, no jitter, no fades.
EmitterDef Straight() {
  EmitterDef d;
  // Three particles, but without spread or jitter they coincide, so a test can follow index 0 and
  // still count three for each burst.
  d.count = 3;
  d.lifetime = 2.0f;
  d.lifetimeJitter = 0.0f;
  d.velocity = {1.0f, 2.0f, 0.0f};
  d.velocitySpread = glm::vec3(0.0f);
  d.acceleration = {0.0f, -4.0f, 0.0f};
  d.spawnSpread = glm::vec3(0.0f);
  d.startSize = 0.2f;
  d.endSize = 0.6f;
  d.fadeIn = 0.0f;
  d.fadeOut = 0.0f;
  return d;
}

BurstRequest At(double startTime, std::uint64_t seed = 1, glm::vec3 position = glm::vec3(0.0f)) {
  return {"fx", position, startTime, seed};
}

TEST(ParticleSystemTest, AParticleMovesUnderItsAccelerationAndGrowsOverItsLife) {
  const BurstRequest burst = At(10.0, 1, {1.0f, 1.0f, 1.0f});
  ParticleState p;
  ASSERT_TRUE(ParticleSystem::ParticleAt(Straight(), burst, 0, 11.0, &p));
  // x: 1 + 1*1, y: 1 + 2*1 - 0.5*4*1
  EXPECT_NEAR(p.position.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.position.y, 1.0f, 1e-5f);
  EXPECT_NEAR(p.position.z, 1.0f, 1e-5f);
  // The size goes evenly from 0.2 to 0.6 over the life: 0.2 + 0.4 * 0.5 = 0.4 at 1 s of 2 s.
  EXPECT_NEAR(p.size, 0.4f, 1e-5f) << "half its life: half way from the start size to the end size";
  EXPECT_FLOAT_EQ(p.color.a, 1.0f);
  EXPECT_FALSE(ParticleSystem::ParticleAt(Straight(), burst, 0, 9.99, &p)) << "before the burst";
  EXPECT_FALSE(ParticleSystem::ParticleAt(Straight(), burst, 0, 12.01, &p)) << "after its life";
}

TEST(ParticleSystemTest, AlphaRisesOverTheFadeInAndFallsOverTheFadeOut) {
  EmitterDef d = Straight();
  d.fadeIn = 0.25f;  // the first 0.5 s
  d.fadeOut = 0.5f;  // the last second
  d.color = {1.0f, 1.0f, 1.0f, 0.8f};
  // The fades are shares of the 2 s life and scale the colour's own alpha: at 0.25 s it is 0.8 *
  // 0.25 / 0.5 = 0.4, and at 1.5 s half of the last second is left, again 0.4. Ages of exactly 0
  // and 2 s still count as alive, though nothing shows.
  const struct {
    double age;
    float alpha;
  } cases[] = {{0.0, 0.0f}, {0.25, 0.4f}, {0.5, 0.8f}, {1.0, 0.8f}, {1.5, 0.4f}, {2.0, 0.0f}};
  for (const auto& c : cases) {
    ParticleState p;
    ASSERT_TRUE(ParticleSystem::ParticleAt(d, At(0.0), 1, c.age, &p)) << c.age;
    EXPECT_NEAR(p.color.a, c.alpha, 1e-4f) << "at " << c.age << " s";
  }
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameBurstAndParticlesOfABurstDiffer) {
  EmitterDef d;  // the defaults spread and jitter
  // Gathers the values that seed and index may vary into a vector, which compares exactly and can
  // go into a set. The age of 0.3 s has to lie within even the shortest jittered life, or
  // ParticleAt returns false.
  const auto look = [&](std::uint64_t seed, int index) {
    ParticleState p;
    EXPECT_TRUE(ParticleSystem::ParticleAt(d, At(0.0, seed), index, 0.3, &p));
    return std::vector<float>{p.position.x, p.position.y, p.position.z, p.size, p.angle};
  };
  EXPECT_EQ(look(7, 2), look(7, 2));
  EXPECT_NE(look(7, 2), look(8, 2)) << "another seed, another burst";
  std::set<std::vector<float>> particles;
  for (int i = 0; i < d.count; ++i) particles.insert(look(7, i));
  EXPECT_EQ(particles.size(), static_cast<std::size_t>(d.count));
  // A particle's look does not depend on how many others the burst has.
  EmitterDef more = d;
  // Particle 3 must look the same in a burst of 30: its variation comes from seed and index, not
  // from a sequence that the count could shift.
  more.count = 30;
  ParticleState a, b;
  ASSERT_TRUE(ParticleSystem::ParticleAt(d, At(0.0, 7), 3, 0.3, &a));
  ASSERT_TRUE(ParticleSystem::ParticleAt(more, At(0.0, 7), 3, 0.3, &b));
  EXPECT_EQ(a.position, b.position);
}

TEST(ParticleSystemTest, ADefinitionOutOfRangeOrNotFiniteIsMadeSafe) {
  // Two rules are mixed here. A value that is not finite takes the default of that field or
  // component, while a finite one out of range goes to the nearest limit, so velocity becomes the
  // default x, then 50 and -50.
  EmitterDef wild;
  wild.count = 1000;
  wild.lifetime = kNaN;
  wild.lifetimeJitter = 5.0f;
  wild.velocity = {kNaN, 1e9f, -1e9f};
  wild.velocitySpread = {-1.0f, 0.0f, 0.0f};
  wild.startSize = -3.0f;
  wild.endSize = std::numeric_limits<float>::infinity();
  wild.color = {2.0f, -1.0f, kNaN, 7.0f};
  wild.fadeIn = -1.0f;
  wild.fadeOut = 3.0f;
  const EmitterDef safe = SafeEmitter(wild);
  const EmitterDef defaults;
  EXPECT_EQ(safe.count, kMaxParticlesPerBurst);
  EXPECT_EQ(safe.lifetime, defaults.lifetime);
  EXPECT_EQ(safe.lifetimeJitter, 0.9f);
  EXPECT_EQ(safe.velocity, glm::vec3(defaults.velocity.x, 50.0f, -50.0f));
  EXPECT_EQ(safe.velocitySpread.x, 0.0f);
  EXPECT_EQ(safe.startSize, 0.0f);
  EXPECT_EQ(safe.endSize, defaults.endSize);
  EXPECT_EQ(safe.color, glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_EQ(safe.fadeIn, 0.0f);
  EXPECT_EQ(safe.fadeOut, 1.0f);
  EmitterDef none;
  none.count = 0;
  EXPECT_EQ(SafeEmitter(none).count, 1);
}

TEST(ParticleSystemTest, KeepsBurstsOfKnownEffectsTillTheirLifeEndsAndTheNewestWhenFull) {
  ParticleSystem system;
  system.Define("fx", Straight());
  system.Burst({"unknown", {}, 0.0, 1});
  EXPECT_EQ(system.unknownBursts(), 1);
  EXPECT_EQ(system.liveBursts(), 0u);
  // Bursts start 0.01 s apart, three more than fit, so those from 0, 0.01 and 0.02 s give way to
  // the newest.
  for (std::size_t i = 0; i < kMaxLiveBursts + 3; ++i) system.Burst(At(static_cast<double>(i) * 0.01, i));
  EXPECT_EQ(system.liveBursts(), kMaxLiveBursts);
  int drawn = 0;
  std::set<float> starts;
  system.ForEachParticle(1.0, [&](std::string_view picture, const ParticleState& p) {
    EXPECT_EQ(picture, "");
    ++drawn;
    // With a speed of 1 along x, a particle at time 1.0 stands at 1 minus its start time. The
    // largest x therefore belongs to the oldest burst still kept.
    starts.insert(p.position.x);
  });
  EXPECT_EQ(drawn, static_cast<int>(kMaxLiveBursts) * Straight().count);
  // The oldest three were replaced: the first burst still kept started at 0.03 s.
  EXPECT_NEAR(*starts.rbegin(), 1.0f - 0.03f, 1e-4f);
  // The burst from 0.03 s ended at 2.03 and goes; the next one, from 0.04 s, lasts until 2.04 and
  // stays.
  system.Expire(2.0 + 0.035);
  EXPECT_EQ(system.liveBursts(), kMaxLiveBursts - 1) << "the burst asked at 0.03 s has lived its 2 s";
  // Time runs backwards here: the bursts left all start at 0.04 s or later, so at 0 they lie in
  // the future and are dropped.
  system.Expire(0.0);
  EXPECT_EQ(system.liveBursts(), 0u) << "bursts from a time that has not come (a new engine) are forgotten";
}

TEST(ParticleSystemTest, ALaterDefinitionLeavesLiveBurstsAsTheyStarted) {
  ParticleSystem system;
  system.Define("fx", Straight());
  system.Burst(At(0.0));
  EmitterDef bigger = Straight();
  bigger.count = 10;
  // Redefining a name changes what Find returns and what later bursts use, but the burst already
  // live keeps its three particles.
  system.Define("fx", bigger);
  int drawn = 0;
  system.ForEachParticle(0.5, [&](std::string_view, const ParticleState&) { ++drawn; });
  EXPECT_EQ(drawn, Straight().count);
  EXPECT_EQ(system.Find("fx")->count, 10);
  system.Define("", bigger);
  EXPECT_EQ(system.Find(""), nullptr);
}

}  // namespace
}  // namespace platform::desktop

#include "art/game_particles.h"

#include <array>

namespace art {

namespace {

using platform::desktop::EmitterDef;

// Hearts float up from the baby after a feeding or a change, slowly and
// wide, as if blown upwards.
EmitterDef Hearts() {
  EmitterDef d;
  d.picture = "particle_heart";
  d.count = 7;
  d.lifetime = 1.8f;
  d.lifetimeJitter = 0.3f;
  d.velocity = {0.0f, 0.75f, 0.0f};
  d.velocitySpread = {0.35f, 0.2f, 0.35f};
  d.acceleration = {0.0f, 0.15f, 0.0f};
  d.spawnSpread = {0.2f, 0.1f, 0.2f};
  d.startSize = 0.24f;
  d.endSize = 0.36f;
  d.turn = 15.0f;
  d.spin = 20.0f;
  d.fadeIn = 0.15f;
  d.fadeOut = 0.45f;
  return d;
}

// Sparkles burst around a need bar that has filled (on the heads-up layer,
// where a bar is 0.3 units wide).
EmitterDef Sparkles() {
  EmitterDef d;
  d.picture = "particle_sparkle";
  d.count = 12;
  d.lifetime = 0.9f;
  d.lifetimeJitter = 0.4f;
  d.velocity = {0.0f, 0.05f, 0.0f};
  d.velocitySpread = {0.45f, 0.45f, 0.0f};
  d.acceleration = {0.0f, -0.15f, 0.0f};
  d.spawnSpread = {0.08f, 0.08f, 0.0f};
  d.startSize = 0.16f;
  d.endSize = 0.05f;
  d.turn = 180.0f;
  d.spin = 180.0f;
  d.fadeIn = 0.05f;
  d.fadeOut = 0.5f;
  return d;
}

constexpr std::array kEffects{
    GameParticleEffect{"care_hearts", "hearts rising from the baby", Hearts},
    GameParticleEffect{"care_sparkles", "sparkles round a filled need bar", Sparkles},
};

}  // namespace

std::span<const GameParticleEffect> GameParticleEffects() { return kEffects; }

void RegisterGameParticles(platform::desktop::ParticleSystem& particles) {
  for (const GameParticleEffect& e : kEffects) particles.Define(e.name, e.make());
}

}  // namespace art

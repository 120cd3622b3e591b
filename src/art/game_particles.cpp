#include "art/game_particles.h"

namespace art {

namespace {

using platform::desktop::EmitterDef;

const GameParticleEffect kEffects[] = {
    // Hearts float up from the baby after a feeding or a change, slowly and
    // wide, as if blown upwards.
    {"care_hearts", "hearts rising from the baby",
     EmitterDef{.picture = "particle_heart",
                .count = 7,
                .lifetime = 1.8f,
                .lifetimeJitter = 0.3f,
                .velocity = {0.0f, 0.75f, 0.0f},
                .velocitySpread = {0.35f, 0.2f, 0.35f},
                .acceleration = {0.0f, 0.15f, 0.0f},
                .spawnSpread = {0.2f, 0.1f, 0.2f},
                .startSize = 0.24f,
                .endSize = 0.36f,
                .turn = 15.0f,
                .spin = 20.0f,
                .fadeIn = 0.15f,
                .fadeOut = 0.45f}},
    // Sparkles burst round a need bar that has filled (on the heads-up
    // layer, where a bar is 0.3 units wide), falling a little as they fade.
    {"care_sparkles", "sparkles round a filled need bar",
     EmitterDef{.picture = "particle_sparkle",
                .count = 12,
                .lifetime = 0.9f,
                .lifetimeJitter = 0.4f,
                .velocity = {0.0f, 0.05f, 0.0f},
                .velocitySpread = {0.45f, 0.45f, 0.0f},
                .acceleration = {0.0f, -0.15f, 0.0f},
                .spawnSpread = {0.08f, 0.08f, 0.0f},
                .startSize = 0.16f,
                .endSize = 0.05f,
                .turn = 180.0f,
                .spin = 180.0f,
                .fadeIn = 0.05f,
                .fadeOut = 0.5f}},
};

}  // namespace

std::span<const GameParticleEffect> GameParticleEffects() { return kEffects; }

void RegisterGameParticles(platform::desktop::ParticleSystem& particles) {
  for (const GameParticleEffect& e : kEffects) particles.Define(e.name, e.def);
}

}  // namespace art

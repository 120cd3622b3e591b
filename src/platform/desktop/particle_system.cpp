/*
 * Turns a named effect and a seed into moving, fading particles by calculation alone. Define keeps
 * a range-limited copy of a look, Burst pairs a request with its own copy of that look, and
 * ParticleAt works a particle out afresh from the seed, its index and its age. Nothing is stepped
 * between frames, so Expire only trims the list; ParticleAt refuses dead particles by itself.
 */
#include "platform/desktop/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"

namespace platform::desktop {

namespace {

// The finite test is needed because std::clamp hands a NaN straight back; an infinity also takes
// the fallback, not the nearer end.
float Clamp(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }

glm::vec3 Clamp(glm::vec3 v, float lo, float hi, glm::vec3 fallback) {
  return {Clamp(v.x, lo, hi, fallback.x), Clamp(v.y, lo, hi, fallback.y), Clamp(v.z, lo, hi, fallback.z)};
}

// A number in [-1, 1].
float Signed(Random& random) { return random.Range(-1.0f, 1.0f); }

}  // namespace

EmitterDef SafeEmitter(const EmitterDef& def) {
  const EmitterDef d;
  EmitterDef s = def;
  s.count = std::clamp(def.count, 1, kMaxParticlesPerBurst);
  s.lifetime = Clamp(def.lifetime, 0.05f, 10.0f, d.lifetime);
  s.lifetimeJitter = Clamp(def.lifetimeJitter, 0.0f, 0.9f, d.lifetimeJitter);
  s.velocity = Clamp(def.velocity, -50.0f, 50.0f, d.velocity);
  s.velocitySpread = Clamp(def.velocitySpread, 0.0f, 50.0f, d.velocitySpread);
  s.acceleration = Clamp(def.acceleration, -100.0f, 100.0f, d.acceleration);
  s.spawnSpread = Clamp(def.spawnSpread, 0.0f, 10.0f, d.spawnSpread);
  s.startSize = Clamp(def.startSize, 0.0f, 10.0f, d.startSize);
  s.endSize = Clamp(def.endSize, 0.0f, 10.0f, d.endSize);
  s.turn = Clamp(def.turn, 0.0f, 180.0f, d.turn);
  s.spin = Clamp(def.spin, 0.0f, 1440.0f, d.spin);
  s.color =
      glm::vec4(Clamp(glm::vec3(def.color), 0.0f, 1.0f, glm::vec3(d.color)), Clamp(def.color.a, 0.0f, 1.0f, 1.0f));
  s.fadeIn = Clamp(def.fadeIn, 0.0f, 1.0f, d.fadeIn);
  s.fadeOut = Clamp(def.fadeOut, 0.0f, 1.0f, d.fadeOut);
  return s;
}

void ParticleSystem::Define(std::string_view name, const EmitterDef& def) {
  if (name.empty()) return;
  defs_.insert_or_assign(std::string(name), SafeEmitter(def));
}

const EmitterDef* ParticleSystem::Find(std::string_view name) const {
  auto it = defs_.find(name);
  return it == defs_.end() ? nullptr : &it->second;
}

void ParticleSystem::Burst(const BurstRequest& request) {
  const EmitterDef* def = Find(request.effect);
  if (!def) {
    ++unknown_;
    return;
  }
  if (bursts_.size() >= kMaxLiveBursts) bursts_.erase(bursts_.begin());
  bursts_.push_back({request, *def});
}

void ParticleSystem::Expire(double now) {
  // Jitter only shortens a life, so def.lifetime bounds the whole burst and no particle is cut off
  // early.
  std::erase_if(bursts_, [now](const Live& b) {
    return now < b.request.startTime || now - b.request.startTime > b.def.lifetime;
  });
}

bool ParticleSystem::ParticleAt(const EmitterDef& def, const BurstRequest& request, int index, double now,
                                ParticleState* state) {
  const double age = now - request.startTime;
  // The negated >= also refuses a NaN age.
  if (!(age >= 0.0) || index < 0) return false;
  // Every particle draws from its own stream, so its look does not depend
  // on how many others the burst has.
  Random random(request.seed ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(index + 1)));
  // All draws share one stream, so adding or reordering one changes those after it. With lifetime
  // 2 and jitter 0.25, a draw of 0.5 gives 2 * (1 - 0.125) = 1.75 seconds.
  const float life = def.lifetime * (1.0f - def.lifetimeJitter * random.Value());
  const float t = static_cast<float>(age);
  if (t > life) return false;
  const glm::vec3 offset = def.spawnSpread * glm::vec3(Signed(random), Signed(random), Signed(random));
  const glm::vec3 velocity =
      def.velocity + def.velocitySpread * glm::vec3(Signed(random), Signed(random), Signed(random));
  const float spin = def.spin * Signed(random);
  const float turn = def.turn * Signed(random);
  const float share = t / life;  // 0..1 of its life
  float alpha = 1.0f;
  // With fadeIn 0.1 and fadeOut 0.4, a share of 0.05 gives alpha 0.5, and 0.8 gives 0.2 / 0.4 =
  // 0.5. Where the ramps overlap the lower wins; the > 0 tests avoid dividing by zero.
  if (def.fadeIn > 0.0f && share < def.fadeIn) alpha = share / def.fadeIn;
  if (def.fadeOut > 0.0f && share > 1.0f - def.fadeOut) alpha = std::min(alpha, (1.0f - share) / def.fadeOut);
  state->position = request.position + offset + velocity * t + 0.5f * def.acceleration * t * t;
  state->size = def.startSize + (def.endSize - def.startSize) * share;
  state->angle = turn + spin * t;
  state->color = glm::vec4(glm::vec3(def.color), def.color.a * std::clamp(alpha, 0.0f, 1.0f));
  return true;
}

}  // namespace platform::desktop

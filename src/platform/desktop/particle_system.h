#pragma once
// The desktop's particle system: plays the bursts game code asks for through
// platform::Particles (particles.h) as camera-facing pictures, drawn by the
// scene renderer after each camera's translucent things.
//
// An effect is an EmitterDef under a name. A burst throws `count` particles
// at once from its start point; each has its own start offset, velocity,
// life and turn, drawn from the burst's seed, and moves under constant
// acceleration. Where a particle is at a time is worked out from the burst's
// start time, never stepped, so the same bursts at the same game time look
// the same whatever the frame rate (screenshots, tests), and a paused game
// (time scale 0) holds them still. Nothing is kept per particle: a frame
// costs a few multiplications per particle and no allocation once the
// reused lists have grown.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/media/particles.h"

namespace platform::desktop {

// What one burst of an effect looks like. Every value out of its range is
// taken as the nearest end (not finite: the default), so a definition is
// always safe to play.
struct EmitterDef {
  std::string picture;                         // a named picture; empty: a plain white square
  int count = 8;                               // particles per burst, 1..kMaxParticlesPerBurst
  float lifetime = 1.0f;                       // seconds each particle lives, 0.05..10
  float lifetimeJitter = 0.25f;                // share of the lifetime drawn off at random, 0..0.9
  glm::vec3 velocity{0.0f, 1.0f, 0.0f};        // units/s, the mean start velocity, each axis -50..50
  glm::vec3 velocitySpread{0.4f, 0.3f, 0.4f};  // units/s, +- around it per axis, 0..50
  glm::vec3 acceleration{0.0f};                // units/s^2 (gravity, a lift), each axis -100..100
  glm::vec3 spawnSpread{0.1f};                 // units, +- start offset per axis, 0..10
  float startSize = 0.2f;                      // units, edge of a particle at birth, 0..10
  float endSize = 0.2f;                        // units, at the end of its life, 0..10
  float turn = 0.0f;                           // degrees, +- start turn drawn per particle, 0..180
  float spin = 0.0f;                           // degrees/s, +- drawn per particle, 0..1440
  glm::vec4 color{1.0f};                       // rgba 0..1, times the picture
  float fadeIn = 0.1f;                         // share of the life spent fading in, 0..1
  float fadeOut = 0.4f;                        // share spent fading out at the end, 0..1
};

inline constexpr int kMaxParticlesPerBurst = 64;
inline constexpr std::size_t kMaxLiveBursts = 32;  // a burst beyond these replaces the oldest

// `def` with every value brought into its range.
EmitterDef SafeEmitter(const EmitterDef& def);

// One particle at one moment.
struct ParticleState {
  glm::vec3 position{0.0f};  // world units
  float size = 0.0f;         // units
  float angle = 0.0f;        // degrees, about the view axis
  glm::vec4 color{0.0f};     // straight rgba; alpha already faded
};

class ParticleSystem final : public ParticleService {
 public:
  // Gives the effect `name` its look from now on (later bursts; the live
  // ones keep theirs). An empty name is ignored.
  void Define(std::string_view name, const EmitterDef& def);
  // The definition of `name`, or null.
  const EmitterDef* Find(std::string_view name) const;

  // Takes a burst of a defined effect; one of an unknown effect is counted
  // in unknownBursts() and dropped.
  void Burst(const BurstRequest& request) override;
  int unknownBursts() const { return unknown_; }

  // Forgets the bursts whose particles have all died by `now` (game
  // seconds) and those asked in a time that has not come (a new engine).
  void Expire(double now);
  std::size_t liveBursts() const { return bursts_.size(); }

  // Calls `draw(picture, state)` for every particle alive at `now`, burst by
  // burst in the order they were asked (one picture per burst).
  template <class Draw>
  void ForEachParticle(double now, Draw&& draw) const {
    for (const Live& burst : bursts_)
      for (int i = 0; i < burst.def.count; ++i) {
        ParticleState state;
        if (ParticleAt(burst.def, burst.request, i, now, &state)) draw(std::string_view(burst.def.picture), state);
      }
  }

  // Particle `index` of a burst at `now`: false when it is not alive then
  // (before the burst or after its life).
  static bool ParticleAt(const EmitterDef& def, const BurstRequest& request, int index, double now,
                         ParticleState* state);

 private:
  struct Live {
    BurstRequest request;
    EmitterDef def;  // a copy: a later Define leaves a live burst as it started
  };
  std::map<std::string, EmitterDef, std::less<>> defs_;
  std::vector<Live> bursts_;
  int unknown_ = 0;
};

}  // namespace platform::desktop

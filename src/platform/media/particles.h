#pragma once
// Particle bursts: short showers of small pictures (hearts, sparkles, coins)
// that game code asks for at a scene object and a front-end draws. Headless
// nothing is drawn: the null service only counts what was asked, so the
// runner and the tests see the requests and nothing else changes.
//
// A burst is fire-and-forget: once asked it belongs to the service, which
// plays it out by game time from the moment it was asked and forgets it.
// Nothing of the scene (fields, objects, random numbers) depends on it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/engine.h"

namespace platform {

// One burst as game code asked for it.
struct BurstRequest {
  std::string effect;        // the effect's name, as the front-end's particle system knows it; never empty
  glm::vec3 position{0.0f};  // world units, where the burst starts
  double startTime = 0.0;    // game seconds (FrameTime::timeSinceStart) when it was asked
  std::uint64_t seed = 0;    // the burst's own random draws: equal seeds, equal bursts

  friend bool operator==(const BurstRequest&, const BurstRequest&) = default;
};

// Whoever plays the bursts: the desktop's particle system, or the null service.
class ParticleService {
 public:
  virtual ~ParticleService();
  // Takes one burst; called at once, on the main thread, during a frame.
  virtual void Burst(const BurstRequest& request) = 0;
};

// Headless: counts the bursts and keeps the last one, for tests.
class NullParticleService final : public ParticleService {
 public:
  void Burst(const BurstRequest& request) override;
  int count() const { return count_; }
  // The last request; a default one before any.
  const BurstRequest& last() const { return last_; }

 private:
  int count_ = 0;
  BurstRequest last_;
};

// The engine's particle seam. A front-end that draws installs its service;
// until then (and in the runner) it is a NullParticleService.
class Particles : public EngineSystem {
 public:
  explicit Particles(Engine& engine);
  ~Particles() override;

  // Asks for `effect` at `object`'s world position plus `offset` (world
  // units). The seed follows from the frame and the number of bursts asked
  // so far, never from the engine's random numbers, so asking changes no
  // other draw. False (nothing asked) for an empty name.
  bool BurstAt(std::string_view effect, const SceneObject& object, glm::vec3 offset = glm::vec3(0.0f));

  ParticleService& service() { return *service_; }
  // Installs `service` (shared: the front-end's renderer owns it too); null
  // goes back to a fresh null service.
  void SetService(std::shared_ptr<ParticleService> service);
  // The current service if it is the null one, else null.
  NullParticleService* null();
  // Bursts asked through BurstAt in this engine's life.
  std::uint64_t burstCount() const { return bursts_; }

 private:
  Engine& engine_;
  std::shared_ptr<ParticleService> service_;
  std::uint64_t bursts_ = 0;
};

}  // namespace platform

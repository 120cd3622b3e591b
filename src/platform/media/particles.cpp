/*
 * Turns a request for an effect into a BurstRequest stamped with place, game time and seed, and
 * hands it to the installed service. service_ is never null: it starts as a null service and
 * SetService replaces null with a new one, so BurstAt calls it unchecked.
 */
#include "platform/media/particles.h"

namespace platform {

namespace {
// splitmix64's finaliser: neighbouring counts give unrelated seeds.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
}  // namespace

ParticleService::~ParticleService() = default;

void NullParticleService::Burst(const BurstRequest& request) {
  ++count_;
  last_ = request;
}

Particles::Particles(Engine& engine) : engine_(engine), service_(std::make_shared<NullParticleService>()) {}

Particles::~Particles() = default;

bool Particles::BurstAt(std::string_view effect, const SceneObject& object, glm::vec3 offset) {
  if (effect.empty()) return false;
  BurstRequest request;
  request.effect = std::string(effect);
  request.position = object.transform().position() + offset;
  request.startTime = engine_.time().timeSinceStart();
  // bursts_ is read before it goes up, so two bursts in one frame mix neighbouring numbers and get
  // different seeds.
  request.seed = Mix(engine_.time().frameCount() * 0x100000001B3ull + bursts_);
  ++bursts_;
  service_->Burst(request);
  return true;
}

void Particles::SetService(std::shared_ptr<ParticleService> service) {
  service_ = service ? std::move(service) : std::make_shared<NullParticleService>();
}

NullParticleService* Particles::null() { return dynamic_cast<NullParticleService*>(service_.get()); }

}  // namespace platform

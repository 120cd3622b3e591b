#pragma once
// The game's particle effects, by the names its scenes ask for through
// platform::Particles: what each burst looks like on the desktop.
#include <span>
#include <string_view>

#include "platform/desktop/particle_system.h"

namespace art {

struct GameParticleEffect {
  std::string_view name;  // what a scene asks for
  std::string_view what;  // a line saying what it shows
  platform::desktop::EmitterDef def;
};

std::span<const GameParticleEffect> GameParticleEffects();

// Defines every effect of the table in `particles`.
void RegisterGameParticles(platform::desktop::ParticleSystem& particles);

}  // namespace art

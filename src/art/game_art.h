#pragma once
// Gives a renderer the game's look: its pictures (game_pictures.h), its
// particle effects (game_particles.h) and the morphs of its blend shapes
// (game_morphs.h). Call once after making the
// renderer, with its context current.
#include "platform/core/status.h"
#include "platform/desktop/scene_renderer.h"

namespace art {

// Sets the picture painter and the particle effects, then registers every morph; the first morph
// error stops and is returned (the pictures are set all the same).
platform::Status InstallGameArt(platform::desktop::SceneRenderer& renderer);

}  // namespace art

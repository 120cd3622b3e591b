/*
 * Fixes the shooter's screen orientation at creation and picks a random backdrop at scene start.
 */
#include "games/shooter/asteroids_scenery.h"

#include "platform/core/engine.h"
#include "platform/media/rendering.h"

namespace shooter {

void AsteroidsOrientation::OnCreate() { engine().screen().SetOrientation(platform::ScreenOrientation::LandscapeLeft); }

void AsteroidsBackgroundChanger::OnSceneStart() {
  if (textures.empty()) return;
  // The size is the excluded upper bound: three textures give index 0, 1 or 2.
  const int index = engine().random().Range(0, static_cast<int>(textures.size()));
  if (auto* renderer = object().Get<platform::Renderer>())
    renderer->material.mainTexture = textures[static_cast<std::size_t>(index)];
}

}  // namespace shooter

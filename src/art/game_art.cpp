/*
 * Hands the renderer its picture painter and particle effects, then returns the status of
 * registering the morphs.
 */
#include "art/game_art.h"

#include "art/game_morphs.h"
#include "art/game_particles.h"
#include "art/game_pictures.h"

namespace art {

platform::Status InstallGameArt(platform::desktop::SceneRenderer& renderer) {
  renderer.SetPicturePainter(PaintGamePicture);
  RegisterGameParticles(renderer.particles());
  return RegisterGameMorphs(renderer);
}

}  // namespace art

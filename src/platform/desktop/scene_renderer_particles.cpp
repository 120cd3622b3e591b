// The scene renderer's particle pass: the live bursts' particles as
// camera-facing quads, after a camera's translucent things.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/desktop/scene_renderer.h"
#include "platform/media/camera.h"

namespace platform::desktop {

void SceneRenderer::DrawParticles(const Camera& camera, const glm::mat4& viewProjection) {
  if (particles_->liveBursts() == 0) return;
  const Transform& view = camera.transform();
  const glm::vec3 eye = view.position(), forward = view.forward();
  const glm::quat facing = view.rotation();
  const glm::vec3 right = facing * glm::vec3(1.0f, 0.0f, 0.0f), up = facing * glm::vec3(0.0f, 1.0f, 0.0f);
  gl_.Disable(GL_CULL_FACE);
  quads_.Begin(viewProjection);
  particles_->ForEachParticle(now_, [&](std::string_view picture, const ParticleState& p) {
    // Behind the camera or past its far plane: another camera's (the
    // heads-up layer stands far from the room).
    const float depth = glm::dot(p.position - eye, forward);
    if (depth <= 0.0f || depth > camera.farClip || p.size <= 0.0f || p.color.a <= 0.0f) return;
    const float radians = glm::radians(p.angle);
    const float c = std::cos(radians) * 0.5f * p.size, s = std::sin(radians) * 0.5f * p.size;
    const glm::vec3 across = right * c + up * s, along = up * c - right * s;
    const QuadCorner corners[4] = {{p.position - across - along, {0, 0}},
                                   {p.position + across - along, {1, 0}},
                                   {p.position + across + along, {1, 1}},
                                   {p.position - across + along, {0, 1}}};
    quads_.Add(textures_.Get(picture, TextureUse::Scene).id, QuadMode::Texture, corners, p.color);
    ++stats_.particles;
  });
  quads_.Flush();
}

}  // namespace platform::desktop

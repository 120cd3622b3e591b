/*
 * Widens a camera's vertical field of view on narrow landscape screens and puts the earlier value
 * back afterwards. Each frame compares the angle the screen needs with the design angle.
 */
#include "room/scene/keep_view_width.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/engine.h"

namespace room {

float KeepViewWidth::FieldOfViewFor(int width, int height) const {
  if (width <= 0 || height <= 0 || width < height || designAspect <= 0.0f) return designFieldOfView;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  if (aspect >= designAspect) return designFieldOfView;
  // Scales the half-angle's tangent, which keeps the horizontal view constant: 60 degrees at 16:9
  // becomes about 75.2 at 4:3.
  const float halfTan = std::tan(glm::radians(designFieldOfView) / 2.0f) * designAspect / aspect;
  return glm::degrees(2.0f * std::atan(halfTan));
}

void KeepViewWidth::OnSceneStart() {
  if (!camera) camera = object().Get<platform::Camera>();
}

void KeepViewWidth::OnFrame() {
  platform::Camera* c = camera.get();
  if (!c) return;
  const platform::Screen& screen = engine().screen();
  const float wanted = FieldOfViewFor(screen.width(), screen.height());
  // Exact comparison works because FieldOfViewFor returns designFieldOfView itself when no
  // widening is needed.
  if (wanted != designFieldOfView) {
    // Saved only on the first narrow frame; later the camera already holds the widened value.
    if (!widened_) before_ = c->fieldOfView;
    widened_ = true;
    c->fieldOfView = wanted;
  } else if (widened_) {
    // Back to a wide enough screen: the field of view it had (GUIFixer's, say).
    c->fieldOfView = before_;
    widened_ = false;
  }
}

void KeepViewWidth::VisitFields(platform::FieldVisitor& v) {
  v.Field("designAspect", designAspect);
  v.Field("designFieldOfView", designFieldOfView);
  v.Field("camera", camera);
  v.ReadOnly("widened", widened_);
}

}  // namespace room

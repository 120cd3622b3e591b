/*
 * Moves one floating mark per frame: it rises by its speed, its size grows or shrinks between two
 * limits, and the size then sets both scale and opacity. Passing the lower limit restarts the mark
 * through ResetTransform.
 */
#include "room/baby/sleeping_z.h"

#include "platform/core/engine.h"
#include "platform/media/rendering.h"
#include "platform/ui/ui.h"

namespace room {

void SleepingZ::ResetTransform() {
  transform().SetLocalPosition(defaultPos);
  transform().SetLocalScale(minimumScale);
  DrawScaleSpeed();
}

// scaleSpeed defaults to 0, and without a draw here newScale would never pass a limit, leaving the
// mark stuck at its first size.
void SleepingZ::OnSceneStart() { DrawScaleSpeed(); }

void SleepingZ::OnFrame() {
  const float dt = engine().time().frameTime();
  transform().Translate(glm::vec3(0.0f, dt * speed, 0.0f), platform::Space::Self);
  if (scaleUp) {
    newScale += dt * scaleSpeed;
    if (newScale > maxScale) {
      newScale = maxScale;
      scaleUp = false;
    }
  } else {
    newScale -= dt * scaleSpeed;
    if (newScale < minScale) {
      newScale = minScale;
      ResetTransform();
      scaleUp = true;
    }
  }
  // Runs after a restart too, so x and y follow newScale rather than minimumScale; a size of 0.25
  // gives alpha 0.5.
  transform().SetLocalScale(glm::vec3(newScale, newScale, 1.0f));
  ApplyAlpha(2.0f * newScale);
}

void SleepingZ::DrawScaleSpeed() { scaleSpeed = engine().random().Range(kMinScaleSpeed, kMaxScaleSpeed); }

void SleepingZ::ApplyAlpha(float alpha) {
  const glm::vec4 color(1.0f, 1.0f, 1.0f, alpha);
  for (platform::Renderer* r : object().GetAll<platform::Renderer>()) r->material.color = color;
  for (platform::Text3D* t : object().GetAll<platform::Text3D>()) t->color = color;
}

void SleepingZ::VisitFields(platform::FieldVisitor& v) {
  v.Field("defaultPos", defaultPos);
  v.Field("speed", speed);
  v.Field("defaultScale", defaultScale);
  v.Field("minimumScale", minimumScale);
  v.Field("newScale", newScale);
  v.Field("maxScale", maxScale);
  v.Field("minScale", minScale);
  v.Field("scaleUp", scaleUp);
  v.Field("scaleSpeed", scaleSpeed);
}

}  // namespace room

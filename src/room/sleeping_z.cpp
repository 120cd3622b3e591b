/*
 * Floats an object along its own y axis while its scale swings between two limits and its alpha
 * follows the scale. At the lower limit ResetTransform() puts it back at its start position and
 * draws a new scale speed, and the cycle repeats.
 */
#include "room/sleeping_z.h"

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace room {

void SleepingZ::ResetTransform() {
  transform().SetLocalPosition(defaultPos);
  transform().SetLocalScale(minimumScale);
  DrawScaleSpeed();
}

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
  // Runs after a reset too, so the scale shown in that frame is newScale, not the minimumScale set
  // by ResetTransform().
  transform().SetLocalScale(glm::vec3(newScale, newScale, 1.0f));
  // Scale 0.25 gives alpha 0.5; from scale 0.5 upwards the alpha is 1 or more.
  ApplyAlpha(2.0f * newScale);
}

void SleepingZ::DrawScaleSpeed() { scaleSpeed = engine().random().Range(kMinScaleSpeed, kMaxScaleSpeed); }

void SleepingZ::ApplyAlpha(float alpha) {
  const glm::vec4 color(1.0f, 1.0f, 1.0f, alpha);
  for (platform::Renderer* r : object().GetAll<platform::Renderer>()) r->material.color = color;
  for (platform::Text3D* t : object().GetAll<platform::Text3D>()) t->color = color;
}

void SleepingZ::Describe(platform::Fields& out) const {
  out.Add("defaultPos", defaultPos);
  out.Add("speed", speed);
  out.Add("defaultScale", defaultScale);
  out.Add("minimumScale", minimumScale);
  out.Add("newScale", newScale);
  out.Add("maxScale", maxScale);
  out.Add("minScale", minScale);
  out.Add("scaleUp", scaleUp);
  out.Add("scaleSpeed", scaleSpeed);
}

}  // namespace room

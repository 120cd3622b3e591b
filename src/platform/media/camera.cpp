/*
 * Maps between world points, normalised view coordinates and screen pixels, and builds the
 * matching render matrices. The settings are public fields that may hold unusable values, so the
 * calculations read them through the Clamped methods and ClipSpan. pixelRect feeds aspect, which
 * feeds HalfExtents, and the point conversions combine those extents with PixelToNdc or
 * NdcToPixel. Nothing is cached, so a changed setting or transform counts from the next call.
 */
#include "platform/media/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {

namespace {
constexpr float kMinFov = 0.01f, kMaxFov = 179.0f;
constexpr float kMinNear = 0.0001f, kMinDepthRange = 0.001f;
constexpr float kMinOrthoSize = 0.0001f;
constexpr float kMinPlaneDistance = 0.000001f;

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// [start, start + length] clipped to [0, 1], as {start, length}.
glm::vec2 ClipSpan(float start, float length) {
  const float from = std::clamp(Finite(start, 0.0f), 0.0f, 1.0f);
  // The end is measured from the unclamped start, so a viewport hanging over the edge is cut, not
  // shifted: start -0.25 with length 0.5 gives {0, 0.25}.
  const float to = std::clamp(Finite(start, 0.0f) + Finite(length, 1.0f), 0.0f, 1.0f);
  // A negative length puts the end before the start; it comes out as an empty span.
  return {from, std::max(0.0f, to - from)};
}
}  // namespace

// The upper limit stays below 180 degrees, where the tangent of the half angle in HalfExtents
// would grow without bound.
float Camera::ClampedFov() const { return std::clamp(Finite(fieldOfView, 60.0f), kMinFov, kMaxFov); }
float Camera::ClampedNear() const { return std::max(Finite(nearClip, 0.3f), kMinNear); }
float Camera::ClampedFar() const {
  // Builds on the clamped near plane, so swapped settings still leave some depth: near 10 and far
  // 5 give a far plane at 10.001.
  return std::max(Finite(farClip, 1000.0f), ClampedNear() + kMinDepthRange);
}
float Camera::ClampedOrthoSize() const { return std::max(Finite(orthographicSize, 5.0f), kMinOrthoSize); }

glm::vec4 Camera::pixelRect() const {
  const Screen& screen = engine().screen();
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  const glm::vec2 spanX = ClipSpan(viewport.x, viewport.width);
  const glm::vec2 spanY = ClipSpan(viewport.y, viewport.height);
  // The floor of one pixel keeps the divisions by width and height in aspect() and PixelToNdc away
  // from zero.
  return {spanX.x * w, spanY.x * h, std::max(spanX.y * w, 1.0f), std::max(spanY.y * h, 1.0f)};
}

float Camera::aspect() const {
  const glm::vec4 rect = pixelRect();
  return rect.z / rect.w;
}

glm::vec2 Camera::HalfExtents() const {
  const float a = aspect();
  if (orthographic) return {ClampedOrthoSize() * a, ClampedOrthoSize()};
  // Half the angle gives half the height at distance 1: 90 degrees gives 1, and with an aspect of
  // 2 the extents are {2, 1}.
  const float t = std::tan(glm::radians(ClampedFov()) * 0.5f);
  return {t * a, t};
}

glm::vec2 Camera::PixelToNdc(glm::vec2 pixel) const {
  const glm::vec4 rect = pixelRect();
  // With the viewport at x 0 and 800 wide, pixel 600 gives 0.5. Nothing is clamped here.
  return {(pixel.x - rect.x) / rect.z * 2.0f - 1.0f, (pixel.y - rect.y) / rect.w * 2.0f - 1.0f};
}

glm::vec2 Camera::NdcToPixel(glm::vec2 ndc) const {
  const glm::vec4 rect = pixelRect();
  return {rect.x + (ndc.x + 1.0f) * 0.5f * rect.z, rect.y + (ndc.y + 1.0f) * 0.5f * rect.w};
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const {
  const glm::vec3 position = transform().position();
  const glm::quat rotation = transform().rotation();
  const glm::vec2 ndc = PixelToNdc(pixel);
  const glm::vec2 half = HalfExtents();
  if (orthographic) {
    const glm::vec3 offset(ndc.x * half.x, ndc.y * half.y, 0.0f);
    return {position + rotation * offset, glm::normalize(rotation * glm::vec3(0, 0, 1))};
  }
  // Depth 1 matches the distance at which HalfExtents measures the perspective view.
  const glm::vec3 local(ndc.x * half.x, ndc.y * half.y, 1.0f);
  return {position, glm::normalize(rotation * local)};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  // Undoes the camera's position first and its rotation second, the reverse of ScreenToWorldPoint.
  const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  const glm::vec2 half = HalfExtents();
  glm::vec2 ndc;
  if (orthographic) {
    ndc = {local.x / half.x, local.y / half.y};
  } else {
    // Keeps the sign so that points behind the camera come out mirrored, not swapped to the front.
    const float z =
        std::abs(local.z) < kMinPlaneDistance ? std::copysign(kMinPlaneDistance, local.z) : local.z;
    ndc = {local.x / (z * half.x), local.y / (z * half.y)};
  }
  const glm::vec2 pixel = NdcToPixel(ndc);
  // The depth returned is the true local.z, not the value guarded for the division, so it can be
  // passed back to ScreenToWorldPoint.
  return {pixel.x, pixel.y, local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  const glm::vec2 ndc = PixelToNdc({screen.x, screen.y});
  const glm::vec2 half = HalfExtents();
  // A perspective view widens with depth while an orthographic one does not. With half extent 1
  // and ndc.x 0.5, depth 10 lies 5 units to the side in perspective and 0.5 in orthographic. At
  // depth 0 every perspective pixel gives the camera's own position.
  const float spread = orthographic ? 1.0f : screen.z;
  const glm::vec3 local(ndc.x * half.x * spread, ndc.y * half.y * spread, screen.z);
  return transform().position() + transform().rotation() * local;
}

glm::mat4 Camera::ViewMatrix() const {
  const glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The flip multiplies from the left, so it acts in camera space after the inverse: a point 5
  // units ahead ends at z = -5.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    const glm::vec2 half = HalfExtents();
    return glm::ortho(-half.x, half.x, -half.y, half.y, ClampedNear(), ClampedFar());
  }
  return glm::perspective(glm::radians(ClampedFov()), aspect(), ClampedNear(), ClampedFar());
}

Camera* Camera::Main(Engine& engine) {
  for (const auto& object : engine.objects()) {
    if (object->isTemplate() || object->tag() != "MainCamera" || !object->activeInHierarchy()) continue;
    // An object whose cameras are not live does not end the search; the walk goes on to the next
    // tagged object.
    for (Camera* camera : object->GetAll<Camera>())
      if (camera->isLive()) return camera;
  }
  return nullptr;
}

void Camera::VisitFields(FieldVisitor& v) {
  v.Field("fieldOfView", fieldOfView);
  v.Field("nearClip", nearClip);
  v.Field("farClip", farClip);
  v.Field("orthographic", orthographic);
  v.Field("orthographicSize", orthographicSize);
  v.Field("depth", depth);
  v.Field("backgroundColor", backgroundColor);
  v.Field("clearColor", clearColor);
  v.ReadOnly("viewport", [&] { return glm::vec4(viewport.x, viewport.y, viewport.width, viewport.height); });
}

}  // namespace platform

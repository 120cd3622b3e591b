#pragma once
// Camera: the view of the scene from an object, and the mapping between
// world points and screen pixels.
//
// A camera looks along its object's forward axis (+z), with +y up and +x to
// the right, from the object's world position (its scale is ignored). Screen
// pixels have their origin at the bottom-left corner of the screen and y
// growing upward, as in input.h. The screen size is read from
// engine().screen() on every call, so a resized screen needs no notice.
//
// Matrices for a renderer (OpenGL conventions):
//   ViewMatrix()       world -> eye space with x right, y up and the view
//                      along -z (the camera's forward becomes -z). This
//                      mirrors z, so triangles that wind counter-clockwise
//                      seen from the front in this +z-forward world wind
//                      clockwise on screen: draw with glFrontFace(GL_CW).
//   ProjectionMatrix() eye -> clip space, depth mapped to [-1, 1] between
//                      the near and far planes (glm::perspective / glm::ortho).
//   ProjectionMatrix() * ViewMatrix() gives clip coordinates whose x and y,
//   after division by w, span the camera's viewport from -1 to 1.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "platform/core/component.h"

namespace platform {

class Engine;

// A half-line: origin and unit direction.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  // The point `distance` world units along the ray.
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Part of the screen, as fractions of its width and height from the
// bottom-left corner.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

class Camera : public ComponentOf<Camera> {
 public:
  static constexpr std::string_view kTypeName = "Camera";

  // ---- Settings ----
  // Vertical field of view in degrees, perspective only; used clamped to [0.01, 179].
  float fieldOfView = 60.0f;
  // Distances of the near and far planes along forward, world units. Used
  // as near >= 0.0001 and far >= near + 0.001.
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  // Parallel projection instead of perspective.
  bool orthographic = false;
  // Half the height of the orthographic view, world units; used as >= 0.0001.
  float orthographicSize = 5.0f;
  // Draw order among cameras: lower depths draw first.
  float depth = 0.0f;
  // Colour the view is cleared to, RGBA in [0, 1].
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  // false: an overlay camera: it keeps what the cameras before it drew and
  // clears only depth, so what it sees is drawn over their whole view.
  bool clearColor = true;
  // The part of the screen the camera draws to. Clipped to the screen; an
  // empty result is taken as one pixel at the clipped corner.
  ViewportRect viewport;

  // ---- Geometry ----
  // The viewport in pixels: x, y of its bottom-left corner, width, height (> 0).
  glm::vec4 pixelRect() const;
  // Width over height of the viewport in pixels.
  float aspect() const;

  // The ray from the camera through a pixel. Perspective: from the camera's
  // position; orthographic: parallel to forward, from the camera's plane
  // (z = 0 in camera space). Pixels outside the viewport extrapolate.
  Ray ScreenPointToRay(glm::vec2 pixel) const;
  // x, y: the pixel at which `world` is seen; z: its distance along the
  // camera's forward axis (negative behind the camera, where x and y are
  // mirrored; a point exactly in the camera's plane is taken 0.000001 in front).
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  // The inverse: the world point seen at pixel (x, y), z units along forward.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;

  // See the matrix conventions at the top of this file.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  // The first live camera, in creation order, whose object is tagged
  // "MainCamera"; null when there is none.
  static Camera* Main(Engine& engine);

  void VisitFields(FieldVisitor& v) override;

 private:
  float ClampedFov() const;
  float ClampedNear() const;
  float ClampedFar() const;
  float ClampedOrthoSize() const;
  // Pixel -> normalised device x, y in [-1, 1] over the viewport.
  glm::vec2 PixelToNdc(glm::vec2 pixel) const;
  glm::vec2 NdcToPixel(glm::vec2 ndc) const;
  // Half extents of the view at distance 1 (perspective) or of the view (orthographic).
  glm::vec2 HalfExtents() const;
};

}  // namespace platform

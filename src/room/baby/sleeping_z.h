#pragma once
// SleepingZ: one floating sleep mark under "Sleeping_Z".
//
// A mark rises along its own up axis while its size cycles from 0 up to
// maxScale and back; at size 0 it restarts at defaultPos with a new random
// scaleSpeed. Its colour is white with alpha 2 x size, so it is invisible
// when smallest and opaque at 0.5. A mark starts shrinking from size 0,
// so its first frame restarts it; each cycle lasts 2 x maxScale / scaleSpeed
// seconds (2 to 10 s), and marks drift apart because each draws its own speed.
// Hiding the parent freezes the marks where they are.
//
// The colour goes to the object's Renderer material and Text3D, whichever it has.
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace room {

class SleepingZ : public platform::ComponentOf<SleepingZ> {
 public:
  static constexpr std::string_view kTypeName = "SleepingZ";
  // Range of scaleSpeed, size units per second, both ends possible.
  static constexpr float kMinScaleSpeed = 0.1f;
  static constexpr float kMaxScaleSpeed = 0.5f;

  // ---- Settings ----
  glm::vec3 defaultPos{0.0f};               // local position a mark restarts from
  float speed = 0.1f;                       // rising speed, units per second along its own up axis
  glm::vec3 defaultScale{0.5f, 0.5f, 1.0f};  // largest local scale (x and y follow newScale)
  glm::vec3 minimumScale{0.0f, 0.0f, 1.0f};  // local scale a mark restarts with
  float newScale = 0.0f;                    // current size
  float maxScale = 0.5f;                    // the size cycles between minScale and maxScale
  float minScale = 0.0f;
  bool scaleUp = false;                     // growing (true) or shrinking (false)
  float scaleSpeed = 0.0f;                  // size per second; drawn at scene start and every restart

  // Restarts the mark: local position defaultPos, local scale minimumScale, a new scaleSpeed.
  void ResetTransform();

  void OnSceneStart() override;  // draws the first scaleSpeed
  void OnFrame() override;       // rise, grow or shrink, scale, colour
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void DrawScaleSpeed();
  void ApplyAlpha(float alpha);
};

}  // namespace room

#pragma once
// SceneTint: on a camera's object, a colour a renderer multiplies into the
// ambient light and the colour of every light as that camera's lit surfaces
// are drawn, to darken or warm a whole view at once (a room at night) while
// overlay cameras (a heads-up layer) keep their own light. Drawing only:
// Light and Material fields keep the values a tool or the runner reads, and
// headless nothing changes. The camera's first live SceneTint counts; none:
// no tint.
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace platform {

class SceneTint : public ComponentOf<SceneTint> {
 public:
  static constexpr std::string_view kTypeName = "SceneTint";

  static constexpr float kMaxChannel = 2.0f;
  glm::vec3 color{1.0f};  // rgb 0..kMaxChannel each (clamped; not finite: 1); 1 leaves the light as it is

  // `color` within its limits.
  glm::vec3 safeColor() const;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace platform

#pragma once
// SceneTint: a colour a renderer multiplies into its ambient light and the
// colour of every light as it draws lit surfaces, to darken or warm a whole
// scene at once (a room at night). Drawing only: Light and Material fields
// keep the values a tool or the runner reads, and headless nothing changes.
// The first live SceneTint a renderer meets counts; none: no tint.
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/component.h"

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

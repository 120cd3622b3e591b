#pragma once
// SparkleBurst: a one-off sparkle. Each time its object becomes active again
// after its first showing (a restart: hidden, then shown) it
// shows its Renderer for `seconds` of game time, growing and fading out,
// then hides it again; hiding the object (or a parent) ends the burst.

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace room {

class SparkleBurst : public platform::ComponentOf<SparkleBurst> {
 public:
  static constexpr std::string_view kTypeName = "SparkleBurst";

  float seconds = 0.8f;  // > 0; length of one burst, game seconds
  float growth = 1.6f;   // scale at the end of a burst, times the rest scale

  void OnSceneStart() override;  // takes the rest scale and colour
  void OnEnable() override;      // starts a burst
  void OnDisable() override;     // ends it
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Show(bool shown);
  float elapsed_ = 0.0f;
  bool running_ = false, started_ = false;
  glm::vec3 restScale_{1.0f};
  float restAlpha_ = 1.0f;
};

}  // namespace room

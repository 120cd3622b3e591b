#pragma once
// DiaperHint: a pointer in the diaper-change view that shows the drag
// gesture, on the first two occasions on which it runs (counter
// "Diaper_Hint", raised by one each time and flushed with the next save; at
// 2 or more the hint object hides for good).
//
// It waits activateTime seconds with its picture (own Renderer) hidden, then
// shows it and moves between local y +maxY and -maxY at `speed`: down, up,
// down, up (1.2 s per stroke), and fades out over one second at the top
// before its object hides. Local x and z stay 0.01 and 0.3.
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace room {

class DiaperHint : public platform::ComponentOf<DiaperHint> {
 public:
  static constexpr std::string_view kTypeName = "DiaperHint";

  // ---- Fixed settings ----
  int maxTimes = 2;           // occasions the hint runs, in total
  float activateTime = 2.0f;  // seconds before the pointer shows
  float maxY = 0.06f;         // the pointer moves between local y -maxY and +maxY
  float speed = 0.1f;         // units per second
  glm::vec3 newPos{0.01f, 0.06f, 0.3f};  // local position; y follows newY
  int movementTimes = 1;      // extra down-and-up trips after the first
  float fade = 1.0f;          // alpha while fading out
  // ---- Working state ----
  float activateTimer = 0.0f;
  float newY = 0.0f;
  bool goDown = false;
  int currentMovementTime = 0;
  bool isActivated = false;
  bool fadeOut = false;

  void OnSceneStart() override;  // the counter check
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void ShowPicture(bool shown);
};

}  // namespace room

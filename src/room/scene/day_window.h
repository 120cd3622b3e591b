#pragma once
// DayWindow: the room's window shows the sky of the device clock's hour
// (platform::DeviceClock, a manual clock in tests and the runner): the day
// picture from `dayFrom` o'clock, the night picture from `nightFrom`, and
// the light coming through it (`light`, a point light by the window) warm
// by day and a dim moonlit blue by night; the room camera's SceneTint
// (`tint`, and the visit cameras' `visitTints`) darkens the whole room's
// light by night, as drawn only. It reads the clock every frame, so a clock
// set or run past the hour turns it at once.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/media/rendering.h"
#include "platform/media/scene_tint.h"

namespace room {

class DayWindow : public platform::ComponentOf<DayWindow> {
 public:
  static constexpr std::string_view kTypeName = "DayWindow";

  platform::Ref<platform::Renderer> pane;  // the glass; own renderer when empty at scene start
  platform::Ref<platform::Light> light;    // the light through the window; none: the pane alone
  platform::Ref<platform::SceneTint> tint;  // the room camera's tint; own SceneTint when empty at scene start
  std::vector<platform::Ref<platform::SceneTint>> visitTints;  // the visit cameras' tints, set with `tint`
  int dayFrom = 7;                         // hour 0..23 the day begins
  int nightFrom = 19;                      // hour 0..23 the night begins (after dayFrom)
  std::string dayPicture = "room_window_day";
  std::string nightPicture = "room_window_night";
  glm::vec3 dayLight{1.0f, 0.86f, 0.62f};  // rgb 0..1
  float dayIntensity = 0.55f;              // >= 0
  glm::vec3 nightLight{0.45f, 0.55f, 0.95f};
  float nightIntensity = 0.2f;
  glm::vec3 dayTint{1.0f};                   // rgb 0..2, the room's light by day (1: as it is)
  glm::vec3 nightTint{0.58f, 0.62f, 0.82f};  // rgb 0..2, by night: darker and bluer

  // True when the device clock's hour is day.
  bool isDay() const;

  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Apply();
};

}  // namespace room

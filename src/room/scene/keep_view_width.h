#pragma once
// KeepViewWidth: keeps a camera's view as wide as the room's layout needs on
// landscape screens narrower than the layout's shape (a 4:3 window on a
// desktop): the vertical field of view opens until the horizontal one is
// that of the design, so the need bars and the room buttons held in front
// of the camera stay on screen. On screens at least as wide as the design,
// and on upright screens (fitted by GUIFixer), the camera keeps its own
// field of view, which comes back when a narrow screen widens again.
// Checked every frame against engine().screen().
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/media/camera.h"

namespace room {

class KeepViewWidth : public platform::ComponentOf<KeepViewWidth> {
 public:
  static constexpr std::string_view kTypeName = "KeepViewWidth";

  float designAspect = 16.0f / 9.0f;  // width / height the layout is made for; > 0
  float designFieldOfView = 60.0f;    // vertical degrees at that shape; 0 < fov < 180
  platform::Ref<platform::Camera> camera;  // own camera when empty at scene start

  // The vertical field of view for a screen of `width` x `height` pixels.
  float FieldOfViewFor(int width, int height) const;

  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  bool widened_ = false;
  float before_ = 60.0f;  // the camera's field of view before widening
};

}  // namespace room

#pragma once
// PreviewFraming: aims the shop's preview camera at the baby's face wherever
// the baby is and whichever way it faces. While the camera's object is
// shown it stands `distance` in front of the face (along the baby's forward,
// kept level) and `height` above it, and looks at the face, every frame, so
// a baby that is not on the rug, or turned away, is still seen face on.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace room {

class PreviewFraming : public platform::ComponentOf<PreviewFraming> {
 public:
  static constexpr std::string_view kTypeName = "PreviewFraming";

  platform::Ref<platform::SceneObject> baby;  // whose forward (+z) is the face's direction
  platform::Ref<platform::SceneObject> face;  // the point looked at (the head); the baby when empty
  float distance = 1.3f;                      // metres in front of the face, > 0
  float height = 0.15f;                       // metres above it

  // Places and turns the camera's object now.
  void Frame();

  void OnEnable() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room

#pragma once
// Resolution: a placeholder of the room scene that removes itself at scene
// start. Its sizes are read by nothing.
#include <string_view>

#include "platform/core/component.h"

namespace room {

class Resolution : public platform::ComponentOf<Resolution> {
 public:
  static constexpr std::string_view kTypeName = "Resolution";
  int width = 480;   // pixels; unused
  int height = 800;  // pixels; unused

  void OnSceneStart() override;  // removes this component at the end of the frame
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room

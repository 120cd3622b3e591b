#pragma once
// CirclePoint: the touch-point marker, a flat ring on the floor where the
// player sent the baby. ShowPoint(x, z) restarts it there from size 0; it
// grows at showSpeed until it passes maxScale (about 0.36 s), then vanishes
// (size 0). A new ShowPoint while it grows restarts it at the new point.
//
// The size is the object's local x and y scale; z keeps the object's own,
// so the ring is laid flat by turning its object, not by its scale.
#include <string_view>

#include "care/visit_link.h"
#include "platform/core/component.h"

namespace room {

class CirclePoint : public platform::ComponentOf<CirclePoint, care::TouchMarker> {
 public:
  static constexpr std::string_view kTypeName = "CirclePoint";

  // ---- Settings ----
  float maxScale = 0.25f;  // size past which the marker vanishes
  float showSpeed = 0.7f;  // growth, size units per second
  float yConst = -0.42f;   // the marker's world height (the floor's)
  float newScale = 0.0f;   // current size
  bool showPoint = false;  // the marker is running

  // Restarts the marker at world (newX, yConst, newZ) from size 0.
  void ShowPoint(float newX, float newZ) override;
  // Applies newScale to the local x and y scale.
  void Resize();

  void OnSceneStart() override;  // Resize(): size 0, invisible
  void OnFrame() override;       // grows while showPoint
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room

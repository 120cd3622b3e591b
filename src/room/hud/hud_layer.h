#pragma once
// HudLayer: the room's heads-up layer, on its own overlay camera
// "Hud_Camera". The need bars, the experience bar and the room's 3D buttons
// hang in front of that camera, far from the room, instead of under the
// room camera:
//   - they stay active whatever camera shows, so the bars fill and decay and
//     the level-up check runs during a feeding, a change or a preview;
//   - the overlay camera draws after the room and clears only depth, so no
//     furniture ever covers them, and it never moves, so they stay on screen
//     through the bedtime camera swing.
// The layer is seen exactly while the room camera (`follow`) is shown: every
// frame its camera is enabled when `follow` is active in the hierarchy. A
// touch is tried on the layer first (HitUnderPointer), then in the room.
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/camera.h"
#include "platform/physics/physics3d.h"

namespace room {

class HudLayer : public platform::ComponentOf<HudLayer> {
 public:
  static constexpr std::string_view kTypeName = "HudLayer";
  // Object name of the overlay camera that carries this component.
  static constexpr std::string_view kObjectName = "Hud_Camera";
  // Where the layer's camera stands, world units: beyond every room
  // camera's far plane (1000), so no room camera sees the layer and the
  // layer's camera (far plane 10) sees nothing of the room.
  static constexpr glm::vec3 kOrigin{0.0f, 5000.0f, 0.0f};

  platform::Ref<platform::SceneObject> follow;  // the room camera's object; empty: the layer always shows
  platform::Ref<platform::Camera> camera;       // own camera when empty at scene start

  // True while the layer is seen (its camera live and `follow` shown).
  bool Shown() const;
  // The layer's collider under screen pixel `pixel`, while the layer is shown.
  std::optional<platform::RaycastHit> HitUnderPointer(glm::vec2 pixel);

  // The layer of `engine`'s scene, or null.
  static HudLayer* Of(platform::Engine& engine);

  void OnSceneStart() override;
  void OnFrame() override;  // the camera follows `follow`'s visibility
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Sync();
};

}  // namespace room

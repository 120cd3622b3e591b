#pragma once
// Diaper: the fresh diaper the player drags in the change view.
//
// While the press is held the diaper follows the finger's movement (not its
// position): each frame its local x and y grow by the pointer's pixel motion
// x frame time x movementSpeed (scaled to the screen's height, see
// referenceScreenHeight), clamped to +-maxX and +-maxY; its local z
// stays at its starting value. It overlaps the target while inside a trigger
// named "Diapers1". Releasing the press there completes the change
// (DiaperChanged), takes one diaper from the household stock and refreshes
// its label; released elsewhere, the diaper stays where it was left and the
// next press continues from there.
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace room {

class MainBaby;

class Diaper : public platform::ComponentOf<Diaper> {
 public:
  static constexpr std::string_view kTypeName = "Diaper";

  // ---- Fixed settings ----
  float maxX = 0.105f;           // local x stays within -maxX..maxX
  float maxY = 0.12f;            // local y stays within -maxY..maxY
  float movementSpeed = 0.015f;  // drag factor, local units per pixel per second
  // The screen height, pixels, for which movementSpeed is meant; on a screen
  // h pixels high the factor is movementSpeed x referenceScreenHeight / h, so
  // a drag covers the same share of the view in any window. 0: no scaling.
  float referenceScreenHeight = 0.0f;
  // ---- Working state ----
  glm::vec3 defaultTransform{0.0f};  // starting local position, taken when the scene starts
  bool diaperSeted = false;          // overlaps the target now
  glm::vec2 lastVector{0.0f};        // pointer position of the previous frame, pixels
  platform::Ref<MainBaby> main;      // the baby on "Baby_Main"
  // ---- Scene data ----
  platform::Ref<platform::SceneObject> diaperMagicEffect;  // restarted when a change completes

  // Sets the local position to `pos` with x and y clamped and z = defaultTransform's.
  void CheckForMaxPosition(glm::vec3 pos);
  // Completes the change: effect, "Change_Diapers_Phase_2", diaper back, room camera.
  void DiaperChanged();

  void OnSceneStart() override;  // defaultTransform and the baby
  void OnFrame() override;       // the drag and the release
  void OnTriggerEnter(const platform::TriggerEvent& e) override;
  void OnTriggerExit(const platform::TriggerEvent& e) override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  // referenceScreenHeight over the screen's height (1 without a reference).
  float ScreenScale() const;
};

}  // namespace room

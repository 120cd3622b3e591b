#pragma once
// GUIMain: moves the room's header, footer and their level, name and coin
// labels to fit tall phone screens held upright, once per scene.
//
// Every frame until it has run: once the baby's GUIFixer is initialised and
// the screen is in portrait (or portrait upside down), UpdateGUI() places
// the objects by the fixer's screen class, at these local positions (a dash
// keeps the object's own coordinate):
//
//   object        big screen           828 x 1792
//   header        (0, 0.027, 0)        (0, 0.072, 0)
//   footer        (0, -0.086, 0)       (0, -0.1, 0)
//   level label   (-, -, -)            (-, -0.36, -)
//   name label    (-, -0.86, -)        (-, -0.935, -)
//   coin label    (-, -0.407, -)       (-, -0.459, -)
//
// On any other screen nothing moves. Empty object settings are skipped.
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace care {
class GUIFixer;
}  // namespace care

namespace room {

using care::GUIFixer;

class GUIMain : public platform::ComponentOf<GUIMain> {
 public:
  static constexpr std::string_view kTypeName = "GUIMain";

  // ---- Settings: the objects it moves (scene data) ----
  platform::Ref<platform::SceneObject> transformHeader, transformFooter;
  platform::Ref<platform::SceneObject> transformTextLevel, transformTextName, transformTextCoins;

  // ---- State: the target local positions, set by UpdateGUI() ----
  glm::vec3 localPositionHeader{0.0f}, localPositionFooter{0.0f};
  glm::vec3 localPositionTextLevel{0.0f}, localPositionTextName{0.0f}, localPositionTextCoins{0.0f};

  // The room's baby component, whose object carries the GUIFixer read here.
  // Until a baby hands itself over, the GUIFixer on this object is read.
  platform::Ref<platform::Component> main;
  bool callOnce = false;  // the layout has been applied in this scene

  // Hands over the baby component (called by the baby at its creation).
  void Initialize(platform::Component& baby);
  // The fixer read for the screen class; null when there is none.
  GUIFixer* Fixer() const;

  // Sets the target positions by the fixer's screen class and applies them:
  // header and footer first, then the three labels.
  void UpdateGUI();
  void UpdateHeaderFooter();
  void UpdateComponentsInsideHeaderFooter();

  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room

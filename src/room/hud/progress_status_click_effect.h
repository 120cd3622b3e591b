#pragma once
// ProgressStatusClickEffect: a bar's percentage text that shows, waits,
// spins away and vanishes. One sits on each bar's number text
// ("Progress_0_Text" .. "Progress_3_Text", "Expiriance_0_Text").
//
// StartAnim() makes the text and its four outline copies (own name +
// "_Contour_" + 0..3) visible and starts the wait. waitLenght seconds after
// the first request (a new request during the wait does not prolong it) the
// text turns about its own z axis at alphaDensity degrees per second, up to
// maxTilt degrees, for one second while its width factor runs from maxA down
// to minA, so it tips and narrows away without ever standing on its head
// (a full spin showed the figure upside down as it left); then the text
// and outlines hide, the orientation returns to defaultRot and the width to
// maxA. A request during the spin keeps a wait running: the current spin
// still hides the text and the next spin runs unseen unless shown again.
// When the scene starts every effect runs once, so the percentages show for
// the first seconds of the room.
//
// "Visible" switches the drawable part of each object: its Renderer, Text3D
// and Label components, whichever it carries.
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace room {

class ProgressStatusClickEffect : public platform::ComponentOf<ProgressStatusClickEffect> {
 public:
  static constexpr std::string_view kTypeName = "ProgressStatusClickEffect";
  static constexpr int kOutlineCount = 4;

  ProgressStatusClickEffect() = default;
  ProgressStatusClickEffect(const ProgressStatusClickEffect&) = default;

  // ---- Settings ----
  float waitLenght = 6.0f;      // seconds the text stays before it spins, > 0
  float waitTimer = 0.0f;       // seconds waited so far
  float alphaDensity = 1000.0f;  // spin speed, degrees per second
  float maxTilt = 25.0f;         // degrees the text turns at most during the spin, 0..90
  float tilt = 0.0f;             // degrees turned so far in this spin
  float maxA = 1.0f;            // width factor at rest
  float minA = 0.0f;            // width factor at which the spin ends
  float newA = 1.0f;            // current width factor
  glm::vec3 defaultRot{0.0f};   // local Euler angles (degrees) restored after the spin
  // The drawable components of the four outline texts, found when the scene
  // starts; a missing outline leaves its slot empty.
  std::vector<platform::Ref<platform::Component>> progressRenderer;

  // ---- Shared flags ----
  bool playAnim = false;  // a show request is pending: the wait runs
  bool showAnim = false;  // the spin runs

  // Requests a show: sets playAnim and makes the text and outlines visible.
  void StartAnim();
  // Finds the outline texts, then StartAnim().
  void InitScene();
  // One frame: the wait, then the spin.
  void Anim();
  // Shows (true) or hides (false) the own text and the four outlines.
  void UpdateRendererInfo(bool activity);

  void OnSceneStart() override;  // InitScene()
  void OnFrame() override;       // Anim()
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  // The outline texts take the text's local rotation, so they spin with it.
  void TurnOutlinesWithText();
};

}  // namespace room

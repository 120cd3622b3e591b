#pragma once
// FirstRunHint: what a new player meets first. Once, the room points at
// the bottle ("feed your baby"), then at the diaper, then at the games, a
// finger bobbing over the button and a line of text above the button row.
// A step ends when its button is pressed (or by Next()); "Skip" ends them
// all. The steps done are kept under "First_Run_Hint"
// (MainPrefs::PREFS_FIRST_RUN_HINT) and flushed at once, so a hint seen or
// skipped never comes back. It waits while a form, a close-up view or the
// shop's preview is in front. It presses nothing and changes no rule: the
// buttons work as ever.
#include <array>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

namespace room {

class ClickEffectButtonAction;
class Forms;

class FirstRunHint : public platform::ComponentOf<FirstRunHint> {
 public:
  static constexpr std::string_view kTypeName = "FirstRunHint";
  static constexpr int kSteps = 3;
  // The texts of the steps (keys of the room's texts), in order.
  static constexpr std::array<std::string_view, kSteps> kTexts{"Your baby is hungry: tap the bottle to feed it",
                                                               "Then tap the diaper to change it",
                                                               "Play a game to earn coins for the shop"};

  // ---- Scene data ----
  std::array<platform::Ref<ClickEffectButtonAction>, kSteps> targets;  // the bottle, the diaper, the games
  platform::Ref<platform::SceneObject> pointer;  // the finger, beside the room buttons (same parent)
  platform::Ref<platform::SceneObject> card;     // the interface card with the text and Skip
  platform::Ref<platform::Label> text;
  platform::Ref<platform::SceneObject> roomCamera;  // the hint shows only while it does
  platform::Ref<Forms> forms;

  // ---- Tuning ----
  float lift = 0.22f;       // how far over its button the finger points, the buttons' units
  float bobHeight = 0.04f;  // its bob, the same units, >= 0
  float bobSeconds = 0.8f;  // game seconds of a bob, > 0

  // ---- Working state ----
  int step = 0;        // the step shown, 0..kSteps (kSteps: done)
  float clock = 0.0f;  // game seconds, for the bob

  // Ends the current step (as its button or "Next" does).
  void Next();
  // Ends every step.
  void Skip();

  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  bool Clear() const;  // nothing stands in front of the room
  void Keep(int done);
  void Show(bool shown);

  std::array<bool, kSteps> wasClicked_{};  // each target's press at the last frame
  int shownStep_ = -1;                     // the step whose line the text holds
};

}  // namespace room

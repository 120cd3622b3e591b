#pragma once
// PressEffect: the press of a menu button that shrinks and grows back
// before its command runs, shared by the buttons of the scenes above the
// care core (derive through platform::ComponentOf<T, care::PressEffect>).
//
// InitScale() takes the rest scale from the object's local x and y scale
// (call it when the scene starts). Press() sets both current scales to mMin
// and marks the button clicked; every frame while clicked both grow by frame
// time x mScaleSpeed, each clamped to its rest value, and in the frame in
// which both are at rest the press ends and ButtonAction() runs; then the
// current scales are applied (z keeps the object's own). A button whose
// command must find it at its rest scale already (one that hides the
// button or presses it again) applies them before the command instead:
// ScaleAt() below.
//
// A press belongs to what showed the button: when the button stops being
// live (its form or the button itself is hidden, or it is removed) a
// pending press is dropped, the button back at its rest scale, and its
// command never runs; the next showing starts with no press.
//
// The press fields are listed as mNewX, mNewY, mMaxX, mMaxY, mMin,
// mScaleSpeed, isClicked (kFieldNames); a button whose game shows them under
// other names or in another order lists them with VisitPressFields() and its
// own FieldNames.
#include <array>
#include <string_view>

#include "platform/core/component.h"

namespace care {

class PressEffect : public platform::AbstractComponentOf<PressEffect> {
 public:
  float mNewX = 0.0f, mNewY = 0.0f;  // current x and y scale
  float mMaxX = 0.0f, mMaxY = 0.0f;  // rest scale, from InitScale()
  float mMin = 0.0f;                 // the scale a press starts from, >= 0
  float mScaleSpeed = 1.0f;          // grow-back, scale units per second, > 0
  bool isClicked = false;            // a press is growing back

  // Rest and current scale from the local x and y scale.
  void InitScale();
  // Both current scales to mMin.
  void Resize();
  // A touch on the button: Resize() and mark it clicked.
  void Press();
  // The button's command, run once per press when it is whole again.
  virtual void ButtonAction() = 0;

  // The names, in order, under which the press fields are shown and copied:
  // the six scale fields, then isClicked.
  struct FieldNames {
    struct Scale {
      std::string_view name;
      float PressEffect::*field;
    };
    std::array<Scale, 6> scales;
    std::string_view clicked;
  };
  static const FieldNames kFieldNames;

  // Lists the press fields by kFieldNames (a derived class lists its own
  // after them).
  void VisitFields(platform::FieldVisitor& v) override;
  void OnFrame() override;  // the grow-back
  void OnDisable() override;  // drops a pending press

 protected:
  // Lists the press fields under `names`, every field once.
  void VisitPressFields(platform::FieldVisitor& v, const FieldNames& names);

  // When, in the frame a press ends, the current scales reach the object.
  enum class ScaleApplied { kAfterCommand, kBeforeCommand };
  virtual ScaleApplied ScaleAt() const { return ScaleApplied::kAfterCommand; }

 private:
  void ApplyScale();  // mNewX, mNewY to the local scale; z kept
};

}  // namespace care

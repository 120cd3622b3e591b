/*
 * Runs a press as two current scales climbing back to the rest scale. Press() lowers them and
 * raises isClicked, OnFrame() grows them and ends the press, and OnDisable() abandons it.
 * isClicked gates the last two, so outside a press they leave the transform alone.
 */
#include "care/press_effect.h"

#include <algorithm>

#include "platform/core/check.h"
#include "platform/core/engine.h"

namespace care {

void PressEffect::InitScale() {
  const glm::vec3 scale = transform().localScale();
  mMaxX = mNewX = scale.x;
  mMaxY = mNewY = scale.y;
}

// Changes only the stored values; the object shrinks at the next ApplyScale(), by which time
// OnFrame() has added one frame of growth.
void PressEffect::Resize() { mNewX = mNewY = mMin; }

void PressEffect::Press() {
  Resize();
  isClicked = true;
}

void PressEffect::OnFrame() {
  if (!isClicked) return;
  const float grow = engine().time().frameTime() * mScaleSpeed;
  mNewX = std::min(mNewX + grow, mMaxX);
  mNewY = std::min(mNewY + grow, mMaxY);
  const bool scaleFirst = ScaleAt() == ScaleApplied::kBeforeCommand;
  if (scaleFirst) ApplyScale();
  // Exact comparison works because std::min returns the rest value itself once growth reaches or
  // passes it.
  if (mNewX == mMaxX && mNewY == mMaxY) {
    // Cleared before the command, so a Press() made inside ButtonAction() stays pending instead of
    // being wiped.
    isClicked = false;
    ButtonAction();
  }
  if (!scaleFirst) ApplyScale();
}

void PressEffect::OnDisable() {
  if (!isClicked) return;
  // A press left pending would run its command at the form's next showing.
  isClicked = false;
  mNewX = mMaxX;
  mNewY = mMaxY;
  ApplyScale();
}

void PressEffect::ApplyScale() { transform().SetLocalScale({mNewX, mNewY, transform().localScale().z}); }

const PressEffect::FieldNames PressEffect::kFieldNames = {
    .scales = {{{"mNewX", &PressEffect::mNewX},
                {"mNewY", &PressEffect::mNewY},
                {"mMaxX", &PressEffect::mMaxX},
                {"mMaxY", &PressEffect::mMaxY},
                {"mMin", &PressEffect::mMin},
                {"mScaleSpeed", &PressEffect::mScaleSpeed}}},
    .clicked = "isClicked",
};

void PressEffect::VisitFields(platform::FieldVisitor& v) { VisitPressFields(v, kFieldNames); }

void PressEffect::VisitPressFields(platform::FieldVisitor& v, const FieldNames& names) {
  for (std::size_t i = 0; i < names.scales.size(); ++i)
    for (std::size_t j = i + 1; j < names.scales.size(); ++j)
      BABYCARE_ASSERT(names.scales[i].field != names.scales[j].field,
                      "PressEffect::FieldNames: list each of the six scale fields once");
  for (const FieldNames::Scale& s : names.scales) v.Field(s.name, this->*s.field);
  v.Field(names.clicked, isClicked);
}

}  // namespace care

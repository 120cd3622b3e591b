#include "care/press_effect.h"

#include <algorithm>

#include "platform/engine.h"

namespace care {

void PressEffect::InitScale() {
  const glm::vec3 scale = transform().localScale();
  mMaxX = mNewX = scale.x;
  mMaxY = mNewY = scale.y;
}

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
  if (mNewX == mMaxX && mNewY == mMaxY) {
    isClicked = false;
    ButtonAction();
  }
  transform().SetLocalScale({mNewX, mNewY, transform().localScale().z});
}

void PressEffect::VisitFields(platform::FieldVisitor& v) {
  v.Field("mNewX", mNewX);
  v.Field("mNewY", mNewY);
  v.Field("mMaxX", mMaxX);
  v.Field("mMaxY", mMaxY);
  v.Field("mMin", mMin);
  v.Field("mScaleSpeed", mScaleSpeed);
  v.Field("isClicked", isClicked);
}

}  // namespace care

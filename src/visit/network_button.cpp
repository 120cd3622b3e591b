#include "visit/network_button.h"

#include <algorithm>

#include "care/visit_link.h"
#include "platform/engine.h"

namespace visit {

void NetworkButton::VisitFields(platform::FieldVisitor& v) {
  v.Field("mNewX", mNewX);
  v.Field("mNewY", mNewY);
  v.Field("mMaxX", mMaxX);
  v.Field("mMaxY", mMaxY);
  v.Field("mMin", mMin);
  v.Field("mScaleSpeed", mScaleSpeed);
  v.Field("isClicked", isClicked);
  v.Field("main", main);
}

void NetworkButton::InitScene() {
  const glm::vec3 scale = transform().localScale();
  mMaxX = mNewX = scale.x;
  mMaxY = mNewY = scale.y;
  if (!main)
    if (platform::SceneObject* o = engine().Find("Main")) main = o->Get<care::Main>();
}

void NetworkButton::Resize() {
  mNewX = mMin;
  mNewY = mMin;
}

void NetworkButton::Press() {
  Resize();
  isClicked = true;
}

void NetworkButton::OnFrame() {
  if (!isClicked) return;
  const float grow = engine().time().frameTime() * mScaleSpeed;
  mNewX = std::min(mNewX + grow, mMaxX);
  mNewY = std::min(mNewY + grow, mMaxY);
  if (mNewX == mMaxX && mNewY == mMaxY) {
    isClicked = false;
    ButtonAction();
  }
  const glm::vec3 scale = transform().localScale();
  transform().SetLocalScale({mNewX, mNewY, scale.z});
}

void NetworkButton::ButtonAction() {
  const std::string_view name = object().name();
  care::Main* stats = main.get();
  if (!stats) return;
  if (name == kButtonDisconnect) {
    stats->SetDisconnectFormActivity(true);
  } else if (name == kButtonDisconnectOk) {
    if (stats->invite) stats->invite->SetPlayersOffline();
  } else if (name == kButtonDisconnectCancel) {
    stats->SetDisconnectFormActivity(false);
  }
}

}  // namespace visit

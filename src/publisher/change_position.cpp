/*
 * Schedules a single delayed change of the object's local position and scale when the scene
 * starts.
 */
#include "publisher/change_position.h"

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace publisher {

void ChangePosition::OnSceneStart() {
  CallAfter(kDelaySeconds, [this] { Change(); }, "Change");
}

// Writes absolute local values, so a repeated call gives the same result.
void ChangePosition::Change() {
  transform().SetLocalPosition(myPosition);
  transform().SetLocalScale(myScale);
  engine().log().Debug("已调整游戏内下面一排按钮的位置");
}

void ChangePosition::VisitFields(platform::FieldVisitor& v) {
  v.Field("myPosition", myPosition);
  v.Field("myScale", myScale);
}

}  // namespace publisher

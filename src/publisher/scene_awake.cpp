/*
 * Requests a native ad at creation, so the facade must exist before this object does.
 */
#include "publisher/scene_awake.h"

#include "platform/core/engine.h"
#include "publisher/ad_empty.h"

namespace publisher {

void SceneAwake::OnCreate() {
  engine().log().Debug("点击三个益智游戏");
  if (AdEmpty* facade = AdEmpty::Instance(engine())) facade->ADShowNative(true);
}

}  // namespace publisher

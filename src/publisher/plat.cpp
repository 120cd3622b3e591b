/*
 * On scene start, deactivates its own object and logs, unless the facade's platform is OPPO.
 */
#include "publisher/plat.h"

#include "platform/core/engine.h"
#include "publisher/ad_empty.h"

namespace publisher {

void plat::OnSceneStart() {
  if (AdEmpty::PlatformOf(engine()) == AdEmpty::platformName::OPPO) return;
  object().SetActive(false);
  engine().log().Debug("成功设置");
}

}  // namespace publisher

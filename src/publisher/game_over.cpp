/*
 * Turns each enabling of its object into one ad request through the facade.
 */
#include "publisher/game_over.h"

#include "platform/core/engine.h"
#include "publisher/ad_empty.h"

namespace publisher {

void GameOver::OnEnable() {
  engine().log().Debug("游戏结束");
  if (AdEmpty* facade = AdEmpty::Instance(engine())) facade->ADShowChaPing();
}

}  // namespace publisher

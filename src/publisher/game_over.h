#pragma once
// GameOver: asks for an interstitial (a native ad on OPPO) each time its
// object is shown, so a game-over form shown twice asks twice. Logs
// "游戏结束". Does nothing without an ad facade.
#include <string_view>

#include "platform/core/component.h"

namespace publisher {

class GameOver : public platform::ComponentOf<GameOver> {
 public:
  static constexpr std::string_view kTypeName = "GameOver";

  void OnEnable() override;
};

}  // namespace publisher

#pragma once
// SceneAwake: asks for a native ad on every platform when its object is
// created (logs "点击三个益智游戏"). Does nothing without an ad facade.
#include <string_view>

#include "platform/core/component.h"

namespace publisher {

class SceneAwake : public platform::ComponentOf<SceneAwake> {
 public:
  static constexpr std::string_view kTypeName = "SceneAwake";

  void OnCreate() override;
};

}  // namespace publisher

#pragma once
// plat: hides its object when its scene starts, on every platform but OPPO
// (logs "成功设置"). The platform is the facade's (VIVO without one).
#include <string_view>

#include "platform/core/component.h"

namespace publisher {

class plat : public platform::ComponentOf<plat> {
 public:
  static constexpr std::string_view kTypeName = "plat";

  void OnSceneStart() override;
};

}  // namespace publisher

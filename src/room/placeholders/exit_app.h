#pragma once
// ExitApp: reads the escape key every frame and does nothing with it; the
// back key is the baby's to handle.
#include <string_view>

#include "platform/core/component.h"

namespace room {

class ExitApp : public platform::ComponentOf<ExitApp> {
 public:
  static constexpr std::string_view kTypeName = "ExitApp";
  void OnFrame() override;
};

}  // namespace room

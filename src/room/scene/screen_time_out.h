#pragma once
// ScreenTimeOut: keeps the display on while the app runs. At scene start the
// screen's sleep timeout becomes platform::kSleepNever, for the rest of the run.
#include <string_view>

#include "platform/core/component.h"

namespace room {

class ScreenTimeOut : public platform::ComponentOf<ScreenTimeOut> {
 public:
  static constexpr std::string_view kTypeName = "ScreenTimeOut";
  void OnSceneStart() override;
};

}  // namespace room

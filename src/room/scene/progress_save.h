#pragma once
// ProgressSave: the room's saver, on an object of its own. On entering pause
// (not on resuming) and on quit it saves each need bar in list order, then
// the experience bar, then the baby (MainBaby::SaveProgress). Empty slots and
// removed partners are skipped.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace care {
class Expiriance;
class Progress;
}  // namespace care

namespace room {

class MainBaby;

class ProgressSave : public platform::ComponentOf<ProgressSave> {
 public:
  static constexpr std::string_view kTypeName = "ProgressSave";

  ProgressSave();
  ProgressSave(const ProgressSave&) = default;

  std::vector<platform::Ref<care::Progress>> progress;  // four slots; empty ones are skipped
  platform::Ref<care::Expiriance> expiriance;
  platform::Ref<MainBaby> mainBabay;

  // Saves the bars, the experience bar and the baby, in that order.
  void SaveProgress();
  void OnAppPause(bool paused) override;  // entering pause only
  void OnAppQuit() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room

#pragma once
// DailyGameMark: marks the game of the day on the games form. It sits on
// the form's panel and, while the panel shows, shows each mark exactly when
// its game is the one stored under "Money_Gift" (the daily reward's draw),
// so the player sees which tile pays double coins today. It reads the
// store and writes nothing.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace room {

class DailyGameMark : public platform::ComponentOf<DailyGameMark> {
 public:
  static constexpr std::string_view kTypeName = "DailyGameMark";

  std::vector<platform::Ref<platform::SceneObject>> marks;  // one per tile
  std::vector<int> games;  // the game of the day each mark stands for (CarePrefs::GAME_*), as many as marks

  // Shows the marks of the stored game of the day, hides the others.
  void Refresh();

  void OnEnable() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room

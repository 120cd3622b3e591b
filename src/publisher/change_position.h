#pragma once
// ChangePosition: one second of game time after its scene starts, moves its
// object to myPosition and scales it to myScale (local values), once, and
// logs "已调整游戏内下面一排按钮的位置". It places a row of in-game buttons.
// Hiding the object before then cancels the move.
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace publisher {

class ChangePosition : public platform::ComponentOf<ChangePosition> {
 public:
  static constexpr std::string_view kTypeName = "ChangePosition";
  // Game seconds from the scene start to the move.
  static constexpr double kDelaySeconds = 1.0;

  // Local position and scale the move applies; fixed at construction.
  const glm::vec3 myPosition{-0.01f, 0.22f, -0.15f};
  const glm::vec3 myScale{1.2933f, 1.437f, 1.437f};

  // Applies the move now.
  void Change();

  void OnSceneStart() override;  // schedules Change
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace publisher

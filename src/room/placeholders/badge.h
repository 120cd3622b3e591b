#pragma once
// Badge: the two badge links of the room. The addresses are class-level and
// empty: nothing assigns them, and the badge buttons store them when pressed.
// Its scene-start and pause steps do nothing.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/media/rendering.h"

namespace room {

class Badge : public platform::ComponentOf<Badge> {
 public:
  static constexpr std::string_view kTypeName = "Badge";
  static constexpr std::string_view BUTTON_BADGE_1 = "Button_Badge_1";
  static constexpr std::string_view BUTTON_BADGE_2 = "Button_Badge_2";
  // The badges' addresses, read by the badge buttons; empty.
  static inline std::string url_1;
  static inline std::string url_2;
  static inline bool appStartedValue = false;

  // The badges' pictures (scene data; may be empty).
  platform::Ref<platform::Renderer> babyBadgeRenderer_1, babyBadgeRenderer_2;

  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace room

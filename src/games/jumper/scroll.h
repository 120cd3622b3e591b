#pragma once
// Backdrop pieces. Scroll: a backdrop layer that slides left with the
// flyer's travelled distance (its `speed` is the layer's share of it) and
// jumps back every 32 units; its artwork repeats with that period. Test:
// bobs its object between y = 0 and y = 3.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace jumper {

class Player;

class Scroll : public platform::ComponentOf<Scroll> {
 public:
  static constexpr std::string_view kTypeName = "Scroll";

  float speed = 0.0f;            // share of the travelled distance, any finite value
  platform::Ref<Player> player;  // the Player of "Player", found at start

  // The layer's x for travelled distance `pos` and share `speed`.
  static float LayerX(float pos, float speed);

  void OnSceneStart() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

class Test : public platform::ComponentOf<Test> {
 public:
  static constexpr std::string_view kTypeName = "Test";
  static constexpr float SPEED = 2.0f;  // world units per second

  void OnFrame() override;
};

}  // namespace jumper

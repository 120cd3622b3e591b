#pragma once
// PurchasePop: the shop answers a purchase on the spot. It sits on the
// shop's panel; while the panel shows, each time the stock of bottles or
// diapers rises (a purchase) a "+1" rises from that item's tile toward the
// counters and fades out over `seconds`. It reads the household stock and
// changes only its pops' placement, text colour and visibility; the shop
// itself plays the purchase's sound.
#include <array>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace care {
class Main;
}

namespace room {

class PurchasePop : public platform::ComponentOf<PurchasePop> {
 public:
  static constexpr std::string_view kTypeName = "PurchasePop";
  static constexpr int kMilk = 0, kDiaper = 1;

  platform::Ref<care::Main> stats;                                  // whose stock it watches
  std::array<platform::Ref<platform::SceneObject>, 2> pops;         // by kMilk, kDiaper: interface objects with a Label
  std::array<glm::vec2, 2> from{glm::vec2(0.0f), glm::vec2(0.0f)};  // each pop's anchored start, reference pixels
  float seconds = 0.9f;                                             // game seconds a pop rises and fades, > 0
  float rise = 45.0f;                                               // reference pixels it rises, >= 0

  // ---- Working state ----
  std::array<int, 2> seen{0, 0};          // the stock at the last frame
  std::array<float, 2> left{0.0f, 0.0f};  // seconds each pop has left
  int answered = 0;                       // purchases answered so far

  void OnEnable() override;
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  std::array<int, 2> Stock() const;
  void Show(int item, float dt);
};

}  // namespace room

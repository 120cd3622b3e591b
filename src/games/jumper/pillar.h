#pragma once
// Pillar: a pair of pillars (the template's "pillar" parts) sliding left at
// `speed`. It scores once when it passes x = -3, is removed past x = -5, and
// stands still once the game is over.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/ref.h"

namespace jumper {

class GameManager;

class Pillar : public platform::ComponentOf<Pillar> {
 public:
  static constexpr std::string_view kTypeName = "Pillar";

  float speed = 2.0f;  // world units per second toward -x, >= 0
  platform::Ref<GameManager> gameManager;
  bool ok = false;  // this pillar has scored

  // Marks the pillar scored and scores one pillar.
  void SetOk();

  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;
};

}  // namespace jumper

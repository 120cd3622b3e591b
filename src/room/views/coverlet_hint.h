#pragma once
// CoverletHint: a blinking prompt to pull the blanket, shown once the baby
// has fallen asleep, on the first two room starts on which it runs.
//
// When the scene starts it reads the counter "Coverlet_Hint": at 2 or more
// the hint object hides for good; otherwise it turns invisible (alpha 0) and
// the counter rises by one (flushed with the next save), whether or not the
// baby falls asleep afterwards. Once the baby sets isActivated the alpha
// rises 0 -> 2 and falls 2 -> 0 at one unit per second, twice (values above
// 1 show as opaque), then the object hides. The alpha is that of the own
// Renderer's colour (white); without a Renderer only the timing runs.
#include <string_view>

#include "platform/core/component.h"

namespace room {

class CoverletHint : public platform::ComponentOf<CoverletHint> {
 public:
  static constexpr std::string_view kTypeName = "CoverletHint";

  // ---- Fixed settings ----
  int maxStartTimes = 2;  // room starts that arm the hint, in total
  float maxA = 2.0f;      // top of the alpha swing
  float minA = 0.0f;      // bottom of the alpha swing
  int maxFadeTimes = 1;   // extra blinks after the first
  // ---- Working state ----
  float newA = 0.0f;  // alpha now
  bool fade = false;  // rising (true) or falling
  int fadeTime = 0;   // extra blinks done
  // ---- Shared flag ----
  bool isActivated = false;  // set by the baby when it falls asleep

  void OnSceneStart() override;  // the counter check
  void OnFrame() override;       // the blink, only while isActivated
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void ApplyAlpha();
};

}  // namespace room

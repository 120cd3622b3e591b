#pragma once
// Hint: a message overlay that briefly tells why a command did not run (no
// milk, no diapers...). The room's buttons reach it through the shop.
//
// ShowHint(type) puts picture hintType[type] on the own Renderer and, unless
// the overlay already runs, starts it: the alpha rises one unit per second
// until it passes fadeTime (3; values above 1 show as opaque), then drops to
// maxA (1) and falls one unit per second to minA (0). From invisible a hint
// is thus fully shown within 1 s, stays until 3 s and is gone at 4 s. A
// second ShowHint while it runs swaps the picture and keeps the one fade.
// A caption under the picture says what is missing, and a missing stock
// makes the shop button pulse.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/status.h"
#include "platform/media/rendering.h"
#include "platform/ui/ui.h"
#include "room/hud/pulse.h"

namespace room {

class Hint : public platform::ComponentOf<Hint> {
 public:
  static constexpr std::string_view kTypeName = "Hint";
  static constexpr int HINT_TYPE_MONEY = 0;
  static constexpr int HINT_TYPE_DIAPER = 1;
  static constexpr int HINT_TYPE_MILK = 2;
  static constexpr int HINT_TYPE_NO_VIDEO = 3;

  Hint();
  Hint(const Hint&) = default;

  // ---- Settings ----
  std::vector<std::string> hintType;  // picture (texture name) per hint type; four slots
  float maxA = 1.0f;      // alpha when the fade-out starts
  float minA = 0.0f;      // alpha when it ends
  float fadeTime = 3.0f;  // the alpha passes this before the fade-out starts
  // ---- Working state ----
  float newA = 0.0f;
  bool showHint = false;  // the overlay runs
  bool fade = false;      // fading in and holding
  platform::Ref<platform::Renderer> hintRenderer;  // own, taken when the scene starts
  // ---- Saying what is missing ----
  // Caption per hint type (four slots; empty: none), shown in `caption`
  // with the picture and faded with it.
  std::vector<std::string> hintCaption;
  platform::Ref<platform::Text3D> caption;
  // Pulses for kStockPulseSeconds when a milk or diaper hint shows: the
  // shop button, where the missing stock is bought.
  platform::Ref<Pulse> stockPulse;
  static constexpr float kStockPulseSeconds = 5.0f;

  // Shows the hint of `type` (HINT_TYPE_*). A type without a picture slot
  // changes nothing and returns an error.
  platform::Status ShowHint(int type);

  void OnSceneStart() override;  // takes the renderer, alpha minA
  void OnFrame() override;       // the fade, while showHint
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void ApplyAlpha();
};

}  // namespace room

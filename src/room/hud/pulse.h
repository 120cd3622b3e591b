#pragma once
// Pulse: makes its object's picture throb, darkening and brightening again
// once a period, to draw the eye: for a while after PulseFor (the shop
// button when a care action lacks stock), or as long as a need bar is low
// (`whileLow`). Only the renderer's colour changes (never the scale, which
// belongs to a button's press effect); at rest the colour is as the scene
// set it.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/media/rendering.h"

namespace care {
class Progress;
}

namespace room {

class Pulse : public platform::ComponentOf<Pulse> {
 public:
  static constexpr std::string_view kTypeName = "Pulse";

  float period = 0.8f;                     // seconds per throb, > 0
  float depth = 0.45f;                     // share the colour darkens at the trough, 0..1
  platform::Ref<care::Progress> whileLow;  // pulses while this bar's value is below lowBelow
  float lowBelow = 20.0f;                  // bar points, 0..100.9

  // Pulses for `seconds` (>= 0) from now, or on to the end of a longer run.
  void PulseFor(float seconds);
  // True while pulsing.
  bool pulsing() const { return pulsing_; }

  void OnSceneStart() override;  // takes the renderer's colour at rest
  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  platform::Ref<platform::Renderer> renderer_;
  glm::vec4 rest_{1.0f};
  float left_ = 0.0f;   // seconds of PulseFor still to run
  float phase_ = 0.0f;  // seconds into the current throb
  bool pulsing_ = false;
};

}  // namespace room

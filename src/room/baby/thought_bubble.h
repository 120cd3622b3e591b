#pragma once
// ThoughtBubble: a small bubble over the room baby's head that says which
// need runs low, readable from the room camera. It wears the picture
// "thought_" + milk | diaper | fun | sleep of the lowest need bar under
// lowBar (ties: the first in bar order), fades in and out over fadeSeconds
// and bobs bobHeight metres every bobSeconds, facing the room camera. It
// hides while the baby sleeps or is on its way to bed, drinks, is changed,
// and while the shop's preview shows. It reads the bars and the baby's
// flags and writes only its own object: no rule changes with it.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/rendering.h"

namespace room {

class MainBaby;

class ThoughtBubble : public platform::ComponentOf<ThoughtBubble> {
 public:
  static constexpr std::string_view kTypeName = "ThoughtBubble";
  // The picture's word of each need bar, by MainPrefs::PROGRESS_MILK .. PROGRESS_SLEEP.
  static constexpr std::array<std::string_view, 4> kNeeds{"milk", "diaper", "fun", "sleep"};

  // ---- Scene data ----
  platform::Ref<MainBaby> baby;                  // whose bars and flags it reads
  platform::Ref<platform::SceneObject> head;     // it floats over this
  platform::Ref<platform::SceneObject> camera;   // the room camera it faces
  platform::Ref<platform::SceneObject> preview;  // the shop's preview camera
  platform::Ref<platform::Renderer> picture;     // its own quad

  // ---- Tuning ----
  float lowBar = 25.0f;      // a need bar under this (percent, 0..100.9) is thought of
  float height = 0.5f;       // metres over the head's centre, > 0
  float aside = 0.32f;       // metres to the camera's right of the head, so the face stays clear
  float fadeSeconds = 0.4f;  // game seconds to fade in or out, > 0
  float bobHeight = 0.03f;   // metres up and down, >= 0
  float bobSeconds = 2.0f;   // game seconds of one bob, > 0

  // ---- Working state ----
  std::string need;    // the need shown (or fading out); "" none
  float alpha = 0.0f;  // 0..1
  float clock = 0.0f;  // game seconds since the scene started, for the bob

  // The need the bubble should show now; "" for none.
  std::string_view Wanted() const;

  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Place();
};

}  // namespace room

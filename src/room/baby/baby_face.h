#pragma once
// BabyFace: the room baby's face shows how it feels. Beside MainBaby on
// "Baby_Main"; it reads the baby's need bars and state flags and sets the
// head's picture (the face: brows, mouth) and the lids; it changes nothing
// the baby or the bars read.
//
// Moods, the first that holds wins:
//   "content"  while the shop's preview camera shows: eyes open, no blink,
//              so a new eye colour can be seen whatever the baby was doing
//   "asleep"   isSleeping: lids closed, a small relaxed mouth
//   "giggle"   for giggleSeconds after the body was touched (the baby stood
//              up: isWalking turned on), and while the giggle idle "Idle_1"
//              plays: lids closed in happy arcs, a wide open laugh
//   "smile"    while drinking (isMilking) and for smileSeconds after a
//              drink or a diaper change ends: an open smile
//   "sad"      a need bar below lowBar: a frown, brows raised in the middle
//   "content"  otherwise: a small smile
// In every mood with open eyes the baby blinks: lids closed for
// blinkSeconds, after gaps that cycle through a fixed list, so the same
// game clock gives the same blinks (no random draws: the room's own
// random sequence stays as it is).
//
// The head wears "baby_face_" + mood; closed lids wear
// "baby_eyelid_closed" (asleep, blink) or "baby_eyelid_happy" (giggle).
// Missing parts are skipped.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/rendering.h"

namespace room {

class MainBaby;

class BabyFace : public platform::ComponentOf<BabyFace> {
 public:
  static constexpr std::string_view kTypeName = "BabyFace";

  // ---- Scene data ----
  platform::Ref<MainBaby> baby;                            // whose bars and flags it reads
  platform::Ref<platform::Renderer> face;                  // the head: wears the mood's face picture
  std::vector<platform::Ref<platform::Renderer>> eyelids;  // drawn only while the eyes are closed
  platform::Ref<platform::SceneObject> preview;            // the shop's preview camera, if any

  // ---- Tuning ----
  float lowBar = 25.0f;        // a need bar under this (percent, 0..100.9) makes the baby sad
  float giggleSeconds = 1.5f;  // game seconds of the giggle after a touch, >= 0
  float smileSeconds = 3.0f;   // game seconds of the smile after a drink or a change, >= 0
  float blinkSeconds = 0.15f;  // game seconds the lids stay closed in a blink, > 0

  // ---- Working state ----
  std::string mood = "content";  // the mood shown this frame (see above)
  bool blinking = false;         // the lids are closed for a blink
  float giggleTimer = 0.0f;      // seconds of giggle left
  float smileTimer = 0.0f;       // seconds of smile left
  float blinkTimer = 0.0f;       // seconds since the last blink began or ended
  int blinkIndex = 0;            // which gap of the list runs

  // Every mood the face shows, as named above.
  static constexpr std::array<std::string_view, 5> kMoods{"content", "smile", "giggle", "sad", "asleep"};
  // The gaps between blinks, seconds, in the order they come.
  static constexpr float kBlinkGaps[] = {3.2f, 4.1f, 2.4f, 5.0f, 3.6f};

  void OnFrame() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void Follow(float dt);  // the edges of the baby's flags start the timers
  std::string_view PickMood() const;
  void Blink(float dt, bool eyesOpen);
  void Show();

  bool wasWalking_ = false;
  bool wasMilking_ = false;
  bool wasChanging_ = false;
};

}  // namespace room

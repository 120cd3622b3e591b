/*
 * Each frame turns the baby's state into one mood name, which then selects the face texture and
 * the eyelids. Timers are updated first, because the mood depends on them, and blinking comes
 * after the mood, because some moods hold the eyes shut. Drawing comes last and reads only the
 * results.
 */
#include "room/baby/baby_face.h"

#include <algorithm>
#include <iterator>

#include "care/progress.h"
#include "platform/core/engine.h"
#include "platform/media/clips.h"
#include "room/baby/main_baby.h"

namespace room {

namespace {

constexpr std::string_view kGiggleIdle = "Idle_1";
constexpr std::string_view kFacePrefix = "baby_face_";

}  // namespace

void BabyFace::OnFrame() {
  const float dt = engine().time().frameTime();
  Follow(dt);
  if (const std::string_view now = PickMood(); now != mood) mood = std::string(now);
  const bool previewed = preview && preview->activeInHierarchy();
  // A visible preview overrides even sleep: the face is content and, with blinking off, the eyes
  // stay open.
  if (previewed) mood = "content";
  Blink(dt, !previewed && mood != "asleep" && mood != "giggle");
  Show();
}

// Reactions start on changes, found by comparing the baby's flags with those of the last frame:
// setting off on a walk starts a giggle, finishing a drink or a diaper change a smile. Timers
// count down before that, so a new one keeps its full length this frame.
void BabyFace::Follow(float dt) {
  giggleTimer = std::max(giggleTimer - dt, 0.0f);
  smileTimer = std::max(smileTimer - dt, 0.0f);
  const MainBaby* b = baby.get();
  if (!b) return;
  if (b->isWalking && !wasWalking_) giggleTimer = giggleSeconds;
  if ((wasMilking_ && !b->isMilking) || (wasChanging_ && !b->isChangingDiapers)) smileTimer = smileSeconds;
  wasWalking_ = b->isWalking;
  wasMilking_ = b->isMilking;
  wasChanging_ = b->isChangingDiapers;
}

// The order of the tests is the priority: a baby that drinks with a bar below lowBar still smiles.
// One low bar is enough for sad.
std::string_view BabyFace::PickMood() const {
  const MainBaby* b = baby.get();
  if (!b) return "content";
  if (b->isSleeping) return "asleep";
  const platform::ClipPlayer* clips = b->myAnimation.get();
  if (giggleTimer > 0.0f || (clips && clips->IsPlaying(kGiggleIdle))) return "giggle";
  if (b->isMilking || smileTimer > 0.0f) return "smile";
  for (const auto& bar : b->progress)
    if (const care::Progress* p = bar.get(); p && p->progress < lowBar) return "sad";
  return "content";
}

// One timer measures both the open gap and the closed time. It also runs on while the mood holds
// the eyes shut, so after a long sleep the first blink can come at once.
void BabyFace::Blink(float dt, bool eyesOpen) {
  blinkTimer += dt;
  if (!eyesOpen) {
    blinking = false;
    return;
  }
  const float gap = kBlinkGaps[blinkIndex % static_cast<int>(std::size(kBlinkGaps))];
  if (!blinking && blinkTimer > gap) {
    blinking = true;
    blinkTimer = 0.0f;
  } else if (blinking && blinkTimer > blinkSeconds) {
    blinking = false;
    blinkTimer = 0.0f;
    blinkIndex = (blinkIndex + 1) % static_cast<int>(std::size(kBlinkGaps));
  }
}

void BabyFace::Show() {
  // Names are set only when they change: a steady frame makes no string.
  if (platform::Renderer* r = face.get()) {
    const std::string_view now = r->material.mainTexture;
    if (!now.starts_with(kFacePrefix) || now.substr(kFacePrefix.size()) != mood)
      r->material.mainTexture = std::string(kFacePrefix) + mood;
  }
  // A giggle shuts the eyes too, but with its own lid picture.
  const bool closed = mood == "asleep" || mood == "giggle" || blinking;
  const std::string_view lidPicture = mood == "giggle" ? "baby_eyelid_happy" : "baby_eyelid_closed";
  for (const auto& lid : eyelids)
    if (platform::Renderer* r = lid.get()) {
      r->SetEnabled(closed);
      if (r->material.mainTexture != lidPicture) r->material.mainTexture = std::string(lidPicture);
    }
}

void BabyFace::VisitFields(platform::FieldVisitor& v) {
  v.Field("baby", baby);
  v.Field("face", face);
  v.Field("eyelids", eyelids);
  v.Field("preview", preview);
  v.Field("lowBar", lowBar);
  v.Field("giggleSeconds", giggleSeconds);
  v.Field("smileSeconds", smileSeconds);
  v.Field("blinkSeconds", blinkSeconds);
  v.Field("mood", mood);
  v.Field("blinking", blinking);
  v.Field("giggleTimer", giggleTimer);
  v.Field("smileTimer", smileTimer);
  v.Field("blinkTimer", blinkTimer);
  v.Field("blinkIndex", blinkIndex);
}

}  // namespace room

/*
 * Chooses the baby's expression every frame from its flags, clips and need bars, and draws it with
 * a mouth picture, eyelids and brows. The order in OnFrame matters: Follow updates the timers that
 * PickMood reads, the mood decides whether Blink may run, and Show draws the results of both.
 */
#include "room/baby_face.h"

#include <algorithm>
#include <iterator>

#include "care/progress.h"
#include "platform/clips.h"
#include "platform/engine.h"
#include "platform/transform.h"
#include "room/main_baby.h"

namespace room {

namespace {

constexpr std::string_view kGiggleIdle = "Idle_1";

}  // namespace

void BabyFace::OnFrame() {
  const float dt = engine().time().frameTime();
  Follow(dt);
  mood = std::string(PickMood());
  Blink(dt, mood != "asleep" && mood != "giggle");
  Show();
}

void BabyFace::Follow(float dt) {
  // Timers run down before the flags are compared, so one started this frame still has its full
  // length in PickMood. Without a baby they run down too, but the remembered flags stay as they
  // were.
  giggleTimer = std::max(giggleTimer - dt, 0.0f);
  smileTimer = std::max(smileTimer - dt, 0.0f);
  const MainBaby* b = baby.get();
  if (!b) return;
  // The start of a walk sets off the giggle, while the end of a feed or a change sets off the
  // smile.
  if (b->isWalking && !wasWalking_) giggleTimer = giggleSeconds;
  if ((wasMilking_ && !b->isMilking) || (wasChanging_ && !b->isChangingDiapers)) smileTimer = smileSeconds;
  wasWalking_ = b->isWalking;
  wasMilking_ = b->isMilking;
  wasChanging_ = b->isChangingDiapers;
}

// The order of the tests is the priority: sleep outranks a giggle, a giggle outranks a smile, and
// a low bar counts only when none of those apply.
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

void BabyFace::Blink(float dt, bool eyesOpen) {
  // The timer also counts while the eyes are held shut, so if that outlasts the current gap, the
  // first open frame starts a blink.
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
  if (platform::Renderer* m = mouth.get()) m->material.mainTexture = "baby_mouth_" + mood;
  const bool closed = mood == "asleep" || mood == "giggle" || blinking;
  for (const auto& lid : eyelids)
    if (platform::Renderer* r = lid.get()) {
      r->SetEnabled(closed);
      r->material.mainTexture = mood == "giggle" ? "baby_eyelid_happy" : "baby_eyelid_closed";
    }
  // Rest rotations are taken again only when the number of brows changes. The roll below is
  // applied to them, not to the current rotation, so it does not build up from frame to frame.
  if (browRest_.size() != brows.size()) {
    browRest_.clear();
    for (const auto& brow : brows)
      browRest_.push_back(brow.get() ? brow->transform().localRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  // Left brow first: a sad roll lifts each brow's inner end.
  for (std::size_t i = 0; i < brows.size(); ++i)
    if (platform::Renderer* r = brows[i].get()) {
      const float roll = mood == "sad" ? (i == 0 ? sadBrowDegrees : -sadBrowDegrees) : 0.0f;
      r->transform().SetLocalRotation(browRest_[i] * platform::Euler(0.0f, 0.0f, roll));
    }
}

void BabyFace::VisitFields(platform::FieldVisitor& v) {
  v.Field("baby", baby);
  v.Field("mouth", mouth);
  v.Field("eyelids", eyelids);
  v.Field("brows", brows);
  v.Field("lowBar", lowBar);
  v.Field("giggleSeconds", giggleSeconds);
  v.Field("smileSeconds", smileSeconds);
  v.Field("blinkSeconds", blinkSeconds);
  v.Field("sadBrowDegrees", sadBrowDegrees);
  v.Field("mood", mood);
  v.Field("blinking", blinking);
  v.Field("giggleTimer", giggleTimer);
  v.Field("smileTimer", smileTimer);
  v.Field("blinkTimer", blinkTimer);
  v.Field("blinkIndex", blinkIndex);
}

}  // namespace room

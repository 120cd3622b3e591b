#include "room/baby/baby_gaze.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/media/clips.h"
#include "room/baby/main_baby.h"
#include "room/views/preview_framing.h"

namespace room {

namespace {

constexpr std::string_view kCrawlClip = "Movement";

}  // namespace

BabyGaze::Placement BabyGaze::Of(const platform::SceneObject& part) {
  const platform::Transform& t = part.transform();
  return {t.localPosition(), t.localRotation(), t.localScale()};
}

void BabyGaze::Put(platform::SceneObject& part, const Placement& p) {
  platform::Transform& t = part.transform();
  t.SetLocalPosition(p.position);
  t.SetLocalRotation(p.rotation);
  t.SetLocalScale(p.scale);
}

void BabyGaze::OnCreate() {
  rest_.clear();
  for (const auto& part : parts) rest_.push_back(part ? Of(*part) : Placement{});
}

void BabyGaze::OnEnable() {
  engine().Use<platform::Clips>();  // made first, so the clips pose before this looks
  engine().Use<BabyGazeStage>().Register(*this);
}

void BabyGaze::OnDisable() {
  if (BabyGazeStage* stage = engine().FindSystem<BabyGazeStage>()) stage->Unregister(*this);
}

void BabyGaze::AfterClips() {
  const float dt = engine().time().frameTime();
  faceTimer = std::max(faceTimer - dt, 0.0f);
  if (const MainBaby* b = baby.get()) {
    if (b->isWalking && !wasWalking_) faceTimer = faceSeconds;
    wasWalking_ = b->isWalking;
  }
  const platform::SceneObject* view = preview.get();
  HoldRest(view && view->activeInHierarchy());
  TurnHead(dt);
}

// A part's placement differs from what was last put there only when the
// clips have posed it since: then the clips' new placement is the one to keep.
void BabyGaze::HoldRest(bool show) {
  if (rest_.size() != parts.size()) show = false;  // parts changed after creation: nothing to stand up
  if (show) {
    const bool entering = !previewing;
    kept_.resize(parts.size());
    written_.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      platform::SceneObject* part = parts[i].get();
      if (!part) continue;
      if (const Placement now = Of(*part); entering || now != written_[i]) kept_[i] = now;
      Put(*part, rest_[i]);
      written_[i] = rest_[i];
    }
    headTurned_ = false;  // the head stands at rest too
    turn = 0.0f;
    if (PreviewFraming* framing = preview ? preview->Get<PreviewFraming>() : nullptr) framing->Frame();
  } else if (previewing) {
    for (std::size_t i = 0; i < parts.size() && i < written_.size(); ++i)
      if (platform::SceneObject* part = parts[i].get(); part && Of(*part) == written_[i]) Put(*part, kept_[i]);
  }
  previewing = show;
}

float BabyGaze::Aim() const {
  const MainBaby* b = baby.get();
  const platform::SceneObject* eye = camera.get();
  if (!b || !eye || previewing || !eye->activeInHierarchy()) return 0.0f;
  if (b->isSleeping || b->goSleep || !b->canMove || b->isMilking || b->isChangingDiapers) return 0.0f;
  if (const platform::ClipPlayer* clips = b->myAnimation.get(); clips && clips->IsPlaying(kCrawlClip)) return 0.0f;
  const glm::vec3 seen = object().transform().worldToLocal() * glm::vec4(eye->transform().position(), 1.0f);
  if (std::abs(seen.x) < 1e-4f && std::abs(seen.z) < 1e-4f) return 0.0f;  // straight above
  const float toward = glm::degrees(std::atan2(seen.x, seen.z));
  const float limit = faceTimer > 0.0f ? touchTurn : maxTurn;
  return std::clamp(toward, -limit, limit);
}

void BabyGaze::TurnHead(float dt) {
  platform::SceneObject* part = head.get();
  if (!part) return;
  platform::Transform& t = part->transform();
  if (!headTurned_ || t.localRotation() != headWritten_) headBase_ = t.localRotation();  // the clips posed it
  const float aim = Aim();
  turn += (aim - turn) * std::min(1.0f, std::max(ease, 0.0f) * dt);
  if (aim == 0.0f && std::abs(turn) < 0.05f) {
    turn = 0.0f;
    if (headTurned_ && t.localRotation() == headWritten_) t.SetLocalRotation(headBase_);
    headTurned_ = false;
    return;
  }
  headWritten_ = platform::Euler(0.0f, turn, 0.0f) * headBase_;
  t.SetLocalRotation(headWritten_);
  headTurned_ = true;
}

void BabyGaze::VisitFields(platform::FieldVisitor& v) {
  v.Field("baby", baby);
  v.Field("parts", parts);
  v.Field("head", head);
  v.Field("camera", camera);
  v.Field("preview", preview);
  v.Field("maxTurn", maxTurn);
  v.Field("touchTurn", touchTurn);
  v.Field("faceSeconds", faceSeconds);
  v.Field("ease", ease);
  v.Field("turn", turn);
  v.Field("faceTimer", faceTimer);
  v.Field("previewing", previewing);
}

void BabyGazeStage::AnimationStage(platform::Engine&) {
  std::erase_if(gazes_, [](const platform::Ref<BabyGaze>& g) { return !g; });
  // Posing runs no other game code, so the list cannot change during the walk.
  for (const platform::Ref<BabyGaze>& g : gazes_) g->AfterClips();
}

void BabyGazeStage::Register(BabyGaze& gaze) {
  platform::Ref<BabyGaze> ref(&gaze);
  if (std::find(gazes_.begin(), gazes_.end(), ref) == gazes_.end()) gazes_.push_back(ref);
}

void BabyGazeStage::Unregister(BabyGaze& gaze) { std::erase(gazes_, platform::Ref<BabyGaze>(&gaze)); }

}  // namespace room

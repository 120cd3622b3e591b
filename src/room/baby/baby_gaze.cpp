/*
 * Adds to the pose the clips leave: a held rest pose for the preview, or a head turn and a hop.
 * BabyGazeStage calls AfterClips on each registered gaze, which turns changes in the baby's flags
 * and touches into timers, then lets HoldRest and Overlay write the parts. Those two write the
 * same local placements the clips do, so they remember per part what they last put there. A part
 * that still matches has not been posed since, and its earlier placement can be used again. The
 * per-part lists share the indexes of `parts`.
 */
#include "room/baby/baby_gaze.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/clips.h"
#include "platform/physics/physics3d.h"
#include "platform/ui/ui.h"
#include "room/baby/baby_face.h"
#include "room/baby/main_baby.h"
#include "room/hud/hud_layer.h"
#include "room/main_prefs.h"
#include "room/views/preview_framing.h"

namespace room {

namespace {

constexpr std::string_view kCrawlClip = "Movement";

}  // namespace

// HoldRest and Overlay compare these copies exactly, so even a tiny change in a part counts as a
// new pose.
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
  // An empty ref still gets an entry, so rest_[i] stays in line with parts[i].
  for (const auto& part : parts) rest_.push_back(part ? Of(*part) : Placement{});
}

void BabyGaze::OnEnable() {
  engine().Use<platform::Clips>();  // made first, so the clips pose before this looks
  engine().Use<BabyGazeStage>().Register(*this);
}

void BabyGaze::OnDisable() {
  if (BabyGazeStage* stage = engine().FindSystem<BabyGazeStage>()) stage->Unregister(*this);
}

// Timers run down before Follow, so one started this frame is still full when Overlay reads it.
// HoldRest goes before Overlay because it sets previewing, which stops the look and the hop, and
// clears overlaid_.
void BabyGaze::AfterClips() {
  const float dt = engine().time().frameTime();
  faceTimer = std::max(faceTimer - dt, 0.0f);
  bounceTimer = std::max(bounceTimer - dt, 0.0f);
  Follow();
  const platform::SceneObject* view = preview.get();
  HoldRest(view && view->activeInHierarchy());
  Overlay(dt);
}

void BabyGaze::Follow() {
  const MainBaby* b = baby.get();
  if (!b) return;
  if (b->isWalking && !wasWalking_) faceTimer = faceSeconds;
  // Care counts as ended on the frame its flag drops, which is why last frame's flags are kept.
  if ((wasMilking_ && !b->isMilking) || (wasChanging_ && !b->isChangingDiapers)) bounceTimer = bounceSeconds;
  // Needs the baby to have been standing last frame too, so the touch that makes it stand up only
  // starts the facing above, not a giggle.
  if (b->isWalking && wasWalking_ && BodyTouched()) Giggle();
  wasWalking_ = b->isWalking;
  wasMilking_ = b->isMilking;
  wasChanging_ = b->isChangingDiapers;
}

// A press this frame that reaches the baby's touch capsule in the room (not
// the interface, nor the heads-up layer over it).
bool BabyGaze::BodyTouched() const {
  platform::Engine& e = engine();
  if (!e.input().GetButtonDown("Fire1") || e.Use<platform::UiSystem>().IsPointerOverUi()) return false;
  const glm::vec2 pointer = e.input().pointerPosition();
  if (HudLayer* hud = HudLayer::Of(e); hud && hud->HitUnderPointer(pointer)) return false;
  platform::Camera* view = platform::Camera::Main(e);
  if (!view) return false;
  const std::optional<platform::RaycastHit> hit = e.Use<platform::Physics3D>().RaycastFromCamera(*view, pointer);
  // Only a hit on the object with the body's name counts; a ray that meets something else gives no
  // touch.
  return hit && hit->object && hit->object->name() == MainPrefs::GAMEOBJECT_BABY_BODY;
}

void BabyGaze::Giggle() {
  ++giggles;
  faceTimer = faceSeconds;
  bounceTimer = bounceSeconds;
  if (BabyFace* f = face.get()) f->giggleTimer = f->giggleSeconds;
  MainBaby* b = baby.get();
  platform::AudioSource* voice = b ? b->myAudio.get() : nullptr;
  // While a sound is still playing, the giggle, the facing and the bounce go ahead without a new
  // laugh, and laughIndex does not move on.
  if (!voice || voice->isPlaying() || b->babyClickAudio.empty()) return;
  // Wrapped before use, since the increment below can leave the index one past the end: with 3
  // laughs, 3 becomes 0 here.
  laughIndex %= static_cast<int>(b->babyClickAudio.size());
  voice->clip = b->babyClickAudio[static_cast<std::size_t>(laughIndex++)];
  voice->Play();
}

float BabyGaze::Hop() const {
  if (bounceTimer <= 0.0f || bounceSeconds <= 0.0f) return 0.0f;
  const float left = bounceTimer / bounceSeconds;  // 1 at the start, 0 at the end
  // Each hop is half a sine wave, and `left` makes later ones lower. With 2 hops of 0.05 m in 0.8
  // s, the first peaks at 0.2 s (left 0.75) at 0.0375 m, the figure is down at 0.4 s, and the
  // second peaks at 0.6 s at 0.0125 m.
  return std::max(bounceHeight, 0.0f) * left *
         std::abs(std::sin(glm::pi<float>() * static_cast<float>(std::max(hops, 1)) * (1.0f - left)));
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
    overlaid_.assign(parts.size(), false);  // the look and the bounce start over from the rest pose
    turn = 0.0f;
    if (PreviewFraming* framing = preview ? preview->Get<PreviewFraming>() : nullptr) framing->Frame();
  } else if (previewing) {
    // Only parts still exactly where the preview put them go back; one the clips have moved keeps
    // its new pose.
    for (std::size_t i = 0; i < parts.size() && i < written_.size(); ++i)
      if (platform::SceneObject* part = parts[i].get(); part && Of(*part) == written_[i]) Put(*part, kept_[i]);
  }
  // Set last, because the tests for entering and leaving above need last frame's value.
  previewing = show;
}

float BabyGaze::Aim() const {
  const MainBaby* b = baby.get();
  const platform::SceneObject* eye = camera.get();
  if (!b || !eye || previewing || !eye->activeInHierarchy()) return 0.0f;
  if (b->isSleeping || b->goSleep || !b->canMove || b->isMilking || b->isChangingDiapers) return 0.0f;
  if (const platform::ClipPlayer* clips = b->myAnimation.get(); clips && clips->IsPlaying(kCrawlClip)) return 0.0f;
  // In the baby's own space, so the angle is measured from the way the baby faces.
  const glm::vec3 seen = object().transform().worldToLocal() * glm::vec4(eye->transform().position(), 1.0f);
  if (std::abs(seen.x) < 1e-4f && std::abs(seen.z) < 1e-4f) return 0.0f;  // straight above
  // Zero is straight ahead (+z) and positive is toward +x. A camera at x 1, z 1 gives 45 degrees,
  // cut to 40 while idle but kept whole within the touch limit of 75.
  const float toward = glm::degrees(std::atan2(seen.x, seen.z));
  const float limit = faceTimer > 0.0f ? touchTurn : maxTurn;
  return std::clamp(toward, -limit, limit);
}

// Lays the look (the head's turn) and the hop over the clips' placement.
void BabyGaze::Overlay(float dt) {
  const float aim = Aim();
  // Covers a share of the remaining way: at ease 4 and a 0.1 s frame, an aim of 40 takes the turn
  // from 0 to 16, then 25.6. The cap at 1 keeps a long frame from overshooting.
  turn += (aim - turn) * std::min(1.0f, std::max(ease, 0.0f) * dt);
  // Easing only creeps toward zero, so the last bit is dropped; otherwise `turns` below would stay
  // true.
  if (aim == 0.0f && std::abs(turn) < 0.05f) turn = 0.0f;
  const float hop = previewing ? 0.0f : Hop();
  base_.resize(parts.size());
  laid_.resize(parts.size());
  overlaid_.resize(parts.size(), false);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    platform::SceneObject* part = parts[i].get();
    if (!part) continue;
    const Placement now = Of(*part);
    // If the part still holds our own overlay, the old base stays; taking it as the new base would
    // add the turn and the hop again every frame.
    if (!overlaid_[i] || now != laid_[i]) base_[i] = now;  // the clips posed it since
    const bool turns = part == head.get() && turn != 0.0f;
    if (!turns && hop == 0.0f) {
      // Nothing to lay over now, so our last overlay is taken off, unless the clips have already
      // replaced it.
      if (overlaid_[i] && now == laid_[i]) Put(*part, base_[i]);
      overlaid_[i] = false;
      continue;
    }
    Placement laid = base_[i];
    laid.position.y += hop;
    // Multiplied from the left, so the head turns about its parent's vertical axis, however the
    // clip has tilted it.
    if (turns) laid.rotation = platform::Euler(0.0f, turn, 0.0f) * laid.rotation;
    Put(*part, laid);
    laid_[i] = laid;
    overlaid_[i] = true;
  }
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
  v.Field("face", face);
  v.Field("bounceHeight", bounceHeight);
  v.Field("bounceSeconds", bounceSeconds);
  v.Field("hops", hops);
  v.Field("bounceTimer", bounceTimer);
  v.Field("laughIndex", laughIndex);
  v.Field("giggles", giggles);
}

void BabyGazeStage::AnimationStage(platform::Engine&) {
  std::erase_if(gazes_, [](const platform::Ref<BabyGaze>& g) { return !g; });
  // Posing runs no other game code, so the list cannot change during the walk.
  for (const platform::Ref<BabyGaze>& g : gazes_) g->AfterClips();
}

void BabyGazeStage::Register(BabyGaze& gaze) {
  platform::Ref<BabyGaze> ref(&gaze);
  // A gaze listed twice would run AfterClips twice a frame, and its timers would run down at
  // double speed.
  if (std::find(gazes_.begin(), gazes_.end(), ref) == gazes_.end()) gazes_.push_back(ref);
}

void BabyGazeStage::Unregister(BabyGaze& gaze) { std::erase(gazes_, platform::Ref<BabyGaze>(&gaze)); }

}  // namespace room
